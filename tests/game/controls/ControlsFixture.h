#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/input/Selectable.h"
#include "engine/scene/Camera.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel::testing_controls {

// A level file's text for level `number` (as the player sees it) on a 5 x 5
// board; `items` is the inside of mapItemList.
inline std::string LevelText(int number, int moveCount, const std::string& items) {
  return R"({"levelShortName": "lvl_)" + std::to_string(number) +
         R"(", "levelName": "Controls", "mapSize": 5, "moveCount": )" + std::to_string(moveCount) +
         R"(, "mapItemList": [)" + items + "]}";
}
// One entry of mapItemList; `rotation` counts 45-degree steps.
inline std::string Item(EntityTypeEnum type, int x, int z, int rotation = 0) {
  return R"({"entityType": )" + std::to_string(static_cast<int>(type)) + R"(, "x": )" +
         std::to_string(x) + R"(, "z": )" + std::to_string(z) + R"(, "currentRotation": )" +
         std::to_string(rotation) + "}";
}

// Degrees in [0, 360) that a node's forward axis points to, about +y.
inline float HeadingOf(const engine::Node& node) {
  const engine::Vec3 f = node.forward();
  float deg = std::atan2(f.x, f.z) * 57.29578f;
  if (deg < -0.01f) deg += 360;
  return deg;
}

// How far apart two headings are, in degrees (0 to 180).
inline float AngleBetween(float a, float b) {
  return std::fabs(std::remainder(a - b, 360.0f));
}

// The shipped gameplay scene and templates, played headless with levels of
// our own and a fresh profile; the player's taps go through the main camera,
// the physics ray cast and the selection, as on a phone.
class ControlsFixture : public testing_scene::GameSceneHarness {
 protected:
  // Our own levels first, then the shipped ones.
  ControlsFixture() : GameSceneHarness("tarsel-controls", testing_scene::Levels::OwnThenShipped) {}

  // Makes `text` (the shipped file when empty) level `number` of the
  // profile and starts the scene on it.
  void Play(int number, const std::string& text = "") {
    Load(number, text);
    if (::testing::Test::HasFatalFailure()) return;
    // Play begins when the level's opening camera move ends.
    ASSERT_TRUE(host.advanceUntil([this] { return shared().IsCurrentStatePlaying(); }, 5));
  }
  // Another level in the same scene, as restart and next level do.
  void Reload(int number, const std::string& text) {
    levelTexts.Set(number, text);
    controller->ReloadMap(number - 1);
    host.advanceFrames(1);
    ASSERT_TRUE(host.advanceUntil([this] { return !shared().IsAnyObjectAnimating(); }, 5));
  }

  DirectionController& direction() { return *shared().directionController; }
  RotationController& rotation() { return *shared().rotationController; }
  TutorialHelper& tutorial() { return *shared().tutorialHelper; }

  // A finger down and up over a world point, one frame apart.
  void TapAt(engine::Vec3 world) {
    const engine::Camera* camera = host.runtime().mainCamera();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 screen = camera->worldToScreenPoint(world);
    host.tap({screen.x, screen.y});
  }
  void Tap(const engine::Node* node) { TapAt(node->position()); }
  void Tap(const EntityController* entity) { Tap(entity->node()); }
  // The arrow of that name, wherever its control stands now.
  void TapArrow(std::string_view name) {
    engine::Node* arrow = host.scene().find(GameController::GO_ROOT)->findDescendant(name);
    ASSERT_NE(arrow, nullptr) << name;
    ASSERT_TRUE(arrow->activeInHierarchy()) << name << " is not offered";
    Tap(arrow);
  }
  // Frames until nothing animates any more.
  void Settle() {
    // A star pick-up runs 6 s, a plant and its fruit a few more.
    ASSERT_TRUE(host.advanceUntil([this] { return !shared().IsAnyObjectAnimating(); }, 15.0));
  }

  // The arrows a player can see and tap now, over both controls.
  std::set<std::string> Offered() {
    std::set<std::string> out;
    for (engine::Node* arrow :
         {direction().arrowForward, direction().arrowRight, direction().arrowLeft,
          direction().arrowBackward, rotation().arrowLeft, rotation().arrowRight}) {
      if (arrow && arrow->activeInHierarchy()) out.insert(arrow->name());
    }
    return out;
  }
};

}  // namespace tarsel::testing_controls
