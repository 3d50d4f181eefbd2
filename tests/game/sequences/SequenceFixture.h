#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/GameEnterExitHelper.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel::testing_sequences {

// An empty board of `mapSize` cells a side, past the tutorial levels.
inline std::string BoardText(int mapSize, int moveCount = 5) {
  // The item list is empty, so nothing on the board can win, lose or give stars by itself.
  return R"({"levelShortName": "lvl_30", "levelName": "Frame", "mapSize": )" +
         std::to_string(mapSize) + R"(, "moveCount": )" + std::to_string(moveCount) +
         R"(, "mapItemList": []})";
}

// The shipped gameplay scene played headless on a board of our own, with a
// fresh profile.
class SequenceFixture : public testing_scene::GameSceneHarness {
 protected:
  // The number in the level's path. The profile and ReloadMap count from zero and take kLevel - 1.
  static constexpr int kLevel = 30;

  SequenceFixture() : GameSceneHarness("tarsel-sequences", testing_scene::Levels::OwnOnly) {}

  // Loads the scene on `text`, with the window at `screen` pixels, and runs
  // the controller's start-up frame.
  void Play(const std::string& text, engine::Vec2 screen = {1080, 1920}) {
    Load(kLevel, text, [&] {
      engine::Camera* camera = host.runtime().mainCamera();
      ASSERT_NE(camera, nullptr);
      camera->setViewportSize(screen);
      host.runtime().ui().setScreenSize(screen);
    });
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NE(sequencer(), nullptr);
    ASSERT_NE(zoom(), nullptr);
  }
  // Frames until play begins (the end of the enter sequence).
  void EnterPlay() {
    ASSERT_TRUE(host.advanceUntil(
        [this] { return shared().IsCurrentStatePlaying() && !sequencer()->IsEnterMoveRunning(); },
        5));
  }

  GameEnterExitHelper* sequencer() { return shared().gameEnterExitHelper; }
  CameraZoomControl* zoom() { return sequencer()->cameraZoom; }
  bool TouchOn() { return controller->tTouchInput->activeSelf(); }
};

}  // namespace tarsel::testing_sequences
