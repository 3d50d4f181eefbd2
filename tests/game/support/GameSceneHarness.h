#pragma once

// The one harness of the gameplay-scene tests: a fresh profile in a folder
// of the test's own, the level files the scene reads, and the scene itself,
// either the shipped one played on the headless host or one a fixture builds
// in code and runs through the engine's frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/input/SelectionSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStages.h"
#include "engine/time/Scheduler.h"
#include "game/GameComponents.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/level/LevelUtils.h"
#include "game/level/MapEntity.h"
#include "game/profile/PlayerController.h"
#include "tests/support/TempDir.h"

namespace tarsel::testing_scene {

// A fresh profile in a temporary folder of the test's own, removed afterwards.
class FreshProfile {
 public:
  explicit FreshProfile(const std::string& stem) : dir(stem) {
    PlayerController::ResetForDataDirectory(dir.path());
  }
  PlayerController& profile() { return PlayerController::GetInstance(); }

  const engine::test_support::TempDir dir;
};

// The level files the scene reads while the test runs: the test's own texts
// by resource path, then, when `shipped` is given, the shipped ones (an own
// text of the same path wins). The previous source comes back afterwards.
class LevelTexts {
 public:
  explicit LevelTexts(std::function<std::optional<std::string>(const std::string&)> shipped = {})
      : shipped_(std::move(shipped)) {
    previous_ = LevelUtils::SetTextProvider([this](const std::string& path) {
      const auto it = texts_.find(path);
      if (it != texts_.end()) return std::optional<std::string>(it->second);
      return shipped_ ? shipped_(path) : std::nullopt;
    });
  }
  ~LevelTexts() { LevelUtils::SetTextProvider(std::move(previous_)); }
  LevelTexts(const LevelTexts&) = delete;
  LevelTexts& operator=(const LevelTexts&) = delete;

  // Level `number` as the player counts them (1 is the first).
  void Set(int number, const std::string& text) {
    texts_[std::string(LevelUtils::LEVEL_PATH) + std::to_string(number)] = text;
  }

 private:
  std::map<std::string, std::string> texts_;
  std::function<std::optional<std::string>(const std::string&)> shipped_;
  LevelUtils::TextProvider previous_;
};

// Which level files a harness serves besides the test's own.
enum class Levels { OwnOnly, OwnThenShipped };

// The shipped gameplay scene and templates played on the headless host.
class GameSceneHarness : public ::testing::Test {
 protected:
  GameSceneHarness(const std::string& stem, Levels levels, uint64_t seed = 1)
      : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}, seed),
        fresh(stem),
        levelTexts(levels == Levels::OwnThenShipped
                       ? LevelUtils::FromResources(host.runtime().resources())
                       : LevelUtils::TextProvider{}) {
    registerGameComponents(host.runtime().resources().components());
  }
  ~GameSceneHarness() override { host.scene().clear(); }

  // Makes `text` (the shipped file when empty) level `number` and the
  // profile's current level, loads the scene and runs the controller's
  // start-up frame; `beforeStart` runs between the load and that frame.
  void Load(int number, const std::string& text = "",
            const std::function<void()>& beforeStart = {}) {
    if (!text.empty()) levelTexts.Set(number, text);
    PlayerController::GetInstance().SetCurrentLevelIndex(number - 1);
    std::string error;
    ASSERT_TRUE(host.runtime().loadScene("ScGame", &error)) << error;
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    ASSERT_NE(root, nullptr);
    controller = root->getComponentInChildren<GameController>(true);
    ASSERT_NE(controller, nullptr);
    if (beforeStart) beforeStart();
    host.advanceFrames(1);  // the controller's start-up
    ASSERT_NE(controller->sharedData, nullptr);
  }

  GameSharedData& shared() { return *controller->sharedData; }
  EntityController* EntityAt(int x, int z) {
    for (EntityController* e : shared().entityList) {
      if (e->entityInfo->x == x && e->entityInfo->z == z) return e;
    }
    ADD_FAILURE() << "no entity at (" << x << ", " << z << ")";
    return nullptr;
  }

  engine::HeadlessHost host;
  FreshProfile fresh;
  LevelTexts levelTexts;
  GameController* controller = nullptr;
};

// A gameplay scene that the fixture fills itself, with the services the
// controller uses, run frame by frame through the engine's frame loop as
// the app runs it.
class FrameLoopHarness : public ::testing::Test, public engine::FrameStages {
 protected:
  FrameLoopHarness(const std::string& stem, LevelUtils::TextProvider shipped = {})
      : fresh(stem), levelTexts(std::move(shipped)) {
    scene.setService(&clock);
    scene.setService(&scheduler);
    selection = std::make_unique<engine::SelectionSystem>(scene);
  }
  ~FrameLoopHarness() override {
    scene.clear();
    selection.reset();
  }

  void Frame(float seconds) { loop.runFrame(seconds); }

  // FrameStages: the engine's frame, as the app runs it.
  void fixedObjects() override {
    scene.startPending();
    scene.fixedUpdate();
  }
  void updateObjects() override {
    scene.startPending();
    scene.update();
  }
  void runScheduled(float dt) override { scheduler.advance(dt); }
  void lateUpdateObjects() override { scene.lateUpdate(); }
  void flushDestroys() override { scene.flushDestroys(); }

  FreshProfile fresh;
  LevelTexts levelTexts;
  engine::Scene scene{"ScGame"};
  engine::Clock clock;
  engine::Scheduler scheduler;
  engine::FrameLoop loop{clock, *this};
  std::unique_ptr<engine::SelectionSystem> selection;
};

}  // namespace tarsel::testing_scene
