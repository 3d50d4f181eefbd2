/*
 * Gives dialog tests the real game scene with a profile and an analytics file in a temporary
 * directory of their own. The constructor points the profile there and installs the level texts,
 * Play loads the scene and waits until it can be played, Press works the buttons, and Sent reads
 * the events back. The accessors go through controller, which Play sets, so call Play first and
 * fetch references again after a second Play.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessHost.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/Scripts/Analytics/FirebaseEvent.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel::testing_dialogs {

// The shipped game scene on a shipped level with a fresh profile, played
// headless; buttons are pressed by tapping their centre on screen.
class DialogFixture : public ::testing::Test {
 protected:
  DialogFixture() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}) {
    PlayerController::ResetForDataDirectory(dir_.string());
    registerGameComponents(host.runtime().resources().components());
    // The provider is set for the whole process, so the one before is kept and put back in the
    // destructor.
    previous_ = LevelUtils::SetTextProvider(LevelUtils::FromResources(host.runtime().resources()));
  }
  ~DialogFixture() override {
    // The scene goes first, while the level texts and the profile's directory are still there. The
    // error code keeps a failed removal from throwing out of the destructor.
    host.scene().clear();
    LevelUtils::SetTextProvider(std::move(previous_));
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Starts the scene on shipped level `number` and waits for play.
  void Play(int number) {
    // The profile counts from zero: level 2 is index 1. It is set before loading, so that the
    // scene starts on it.
    PlayerController::GetInstance().SetCurrentLevelIndex(number - 1);
    std::string error;
    ASSERT_TRUE(host.runtime().loadScene("ScGame", &error)) << error;
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    ASSERT_NE(root, nullptr);
    controller = root->getComponentInChildren<GameController>(true);
    ASSERT_NE(controller, nullptr);
    host.advanceFrames(1);
    ASSERT_NE(controller->sharedData, nullptr);
    ASSERT_NE(controller->sharedData->gameUiHelper, nullptr);
    ASSERT_TRUE(host.advanceUntil([this] { return shared().IsCurrentStatePlaying(); }, 5));
  }

  GameSharedData& shared() { return *controller->sharedData; }
  GameUiHelper& hud() { return *shared().gameUiHelper; }
  PlayerController& profile() { return PlayerController::GetInstance(); }

  // Waits until the named button is shown fully faded in and takes taps,
  // then taps its centre. False when it never is.
  bool Press(const std::string& name, double maxSeconds = 5) {
    engine::Button* button = nullptr;
    const bool ready = host.advanceUntil(
        [&] {
          // Looked up afresh on every check, because the dialog may not be up yet when the wait
          // starts.
          button = ShownButton(controller->canvas, name);
          return button && button->isInteractable() && Alpha(button->node()) >= 1.0f &&
                 host.runtime().ui().screenCorners(*button->node());
        },
        maxSeconds);
    if (!ready) return false;
    auto corners = host.runtime().ui().screenCorners(*button->node());
    // Corners 0 and 2 are opposite, so their mean is the centre.
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
    return true;
  }

  // Analytics written to a file of the test's own, read back as the service
  // would receive it.
  FirebaseEvent& Analytics() { return analytics_; }
  std::vector<nlohmann::json> Sent(const std::string& event) const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir_ / "test-analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line);
      if (e["event"] == event) events.push_back(e);
    }
    return events;
  }

  engine::HeadlessHost host;
  GameController* controller = nullptr;

 private:
  static engine::Button* ShownButton(engine::Node* node, const std::string& name) {
    if (!node || !node->activeInHierarchy()) return nullptr;
    // Dialogs share button names, so several may match; hidden branches are skipped and the last
    // match in tree order wins.
    engine::Button* found = node->name() == name ? node->getComponent<engine::Button>() : nullptr;
    for (engine::Node* child : node->children())
      if (engine::Button* b = ShownButton(child, name)) found = b;
    return found;
  }
  static float Alpha(const engine::Node* node) {
    float alpha = 1;
    // Groups multiply up to the root: a full button in a half-faded dialog gives 1 * 0.5, and
    // Press keeps waiting.
    for (; node; node = node->parent())
      if (const auto* g = node->getComponent<engine::OpacityGroup>()) alpha *= g->alpha;
    return alpha;
  }
  static engine::AnalyticsSink::Options SinkOptions(const std::filesystem::path& dir) {
    engine::AnalyticsSink::Options o;
    o.filePath = (dir / "test-analytics.jsonl").string();
    return o;
  }

  static std::filesystem::path MakeDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-dialogs-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
  }

  // Before the sink, which opens its file inside.
  std::filesystem::path dir_ = MakeDir();
  LevelUtils::TextProvider previous_;
  engine::AnalyticsSink sink_{SinkOptions(dir_)};
  // Built from sink_, so it has to stay below it.
  FirebaseEvent analytics_{sink_};
};

}  // namespace tarsel::testing_dialogs
