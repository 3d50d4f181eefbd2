#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/GameComponents.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameEnterExitHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel::testing_sequences {

// An empty board of `mapSize` cells a side, past the tutorial levels.
inline std::string BoardText(int mapSize, int moveCount = 5) {
  return R"({"levelShortName": "lvl_30", "levelName": "Frame", "mapSize": )" +
         std::to_string(mapSize) + R"(, "moveCount": )" + std::to_string(moveCount) +
         R"(, "mapItemList": []})";
}

// The shipped gameplay scene played headless on a board of our own, with a
// fresh profile.
class SequenceFixture : public ::testing::Test {
 protected:
  static constexpr int kLevel = 30;

  SequenceFixture() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-sequences-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_.string());
    registerGameComponents(host.runtime().resources().components());
    previous_ = LevelUtils::SetTextProvider([this](const std::string& path) {
      const auto it = levels_.find(path);
      return it == levels_.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }
  ~SequenceFixture() override {
    host.scene().clear();
    LevelUtils::SetTextProvider(std::move(previous_));
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Loads the scene on `text`, with the window at `screen` pixels, and runs
  // the controller's start-up frame.
  void Play(const std::string& text, engine::Vec2 screen = {1080, 1920}) {
    levels_[std::string(LevelUtils::LEVEL_PATH) + std::to_string(kLevel)] = text;
    PlayerController::GetInstance().SetCurrentLevelIndex(kLevel - 1);
    std::string error;
    ASSERT_TRUE(host.runtime().loadScene("ScGame", &error)) << error;
    engine::Camera* camera = host.runtime().mainCamera();
    ASSERT_NE(camera, nullptr);
    camera->setViewportSize(screen);
    host.runtime().ui().setScreenSize(screen);
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    ASSERT_NE(root, nullptr);
    controller = root->getComponentInChildren<GameController>(true);
    ASSERT_NE(controller, nullptr);
    host.advanceFrames(1);
    ASSERT_NE(controller->sharedData, nullptr);
    ASSERT_NE(sequencer(), nullptr);
    ASSERT_NE(zoom(), nullptr);
  }
  // Frames until play begins (the end of the enter sequence).
  void EnterPlay() {
    ASSERT_TRUE(host.advanceUntil(
        [this] { return shared().IsCurrentStatePlaying() && !sequencer()->IsEnterMoveRunning(); },
        5));
  }

  GameSharedData& shared() { return *controller->sharedData; }
  GameEnterExitHelper* sequencer() { return shared().gameEnterExitHelper; }
  CameraZoomControl* zoom() { return sequencer()->cameraZoom; }
  bool TouchOn() { return controller->tTouchInput->activeSelf(); }

  engine::HeadlessHost host;
  GameController* controller = nullptr;

 private:
  std::map<std::string, std::string> levels_;
  LevelUtils::TextProvider previous_;
  std::filesystem::path dir_;
};

}  // namespace tarsel::testing_sequences
