#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsSink.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/Analytics/FirebaseEvent.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel::testing_dialogs {

// The shipped game scene on a shipped level with a fresh profile, played
// headless; buttons are pressed by tapping their centre on screen.
class DialogFixture : public testing_scene::GameSceneHarness {
 protected:
  DialogFixture() : GameSceneHarness("tarsel-dialogs", testing_scene::Levels::OwnThenShipped) {}
  // The scene goes while the analytics it may still write to are here.
  ~DialogFixture() override { host.scene().clear(); }

  // Starts the scene on shipped level `number` and waits for play.
  void Play(int number) {
    Load(number);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NE(controller->sharedData->gameUiHelper, nullptr);
    ASSERT_TRUE(host.advanceUntil([this] { return shared().IsCurrentStatePlaying(); }, 5));
  }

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
    std::ifstream in(fresh.dir / "test-analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line);
      if (e["event"] == event) events.push_back(e);
    }
    return events;
  }

 private:
  static engine::Button* ShownButton(engine::Node* node, const std::string& name) {
    if (!node || !node->activeInHierarchy()) return nullptr;
    engine::Button* found = node->name() == name ? node->getComponent<engine::Button>() : nullptr;
    for (engine::Node* child : node->children())
      if (engine::Button* b = ShownButton(child, name)) found = b;
    return found;
  }
  static float Alpha(const engine::Node* node) {
    float alpha = 1;
    for (; node; node = node->parent())
      if (const auto* g = node->getComponent<engine::OpacityGroup>()) alpha *= g->alpha;
    return alpha;
  }
  static engine::AnalyticsSink::Options SinkOptions(const engine::test_support::TempDir& dir) {
    engine::AnalyticsSink::Options o;
    o.filePath = dir / "test-analytics.jsonl";
    return o;
  }

  // The sink opens its file in the profile's folder, made by the harness.
  engine::AnalyticsSink sink_{SinkOptions(fresh.dir)};
  FirebaseEvent analytics_{sink_};
};

}  // namespace tarsel::testing_dialogs
