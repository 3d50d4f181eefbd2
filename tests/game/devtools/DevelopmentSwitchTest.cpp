#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/kit/FPSDisplay.h"
#include "game/kit/VantorConst.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel {
namespace {

using testing_game::GameSceneFixture;
using testing_game::Item;
using testing_game::LevelText;

class DevelopmentSwitchTest : public GameSceneFixture, public ::testing::WithParamInterface<bool> {
 protected:
  DevelopmentSwitchTest() : saved_(VantorConst::IsDevelopmentEnabled) {}
  ~DevelopmentSwitchTest() override { VantorConst::IsDevelopmentEnabled = saved_; }

 private:
  bool saved_;
};

// The frame-time overlay comes with a developer session and only with it.
TEST_P(DevelopmentSwitchTest, GameSceneShowsTheFrameTimeOnlyInADeveloperSession) {
  const bool dev = GetParam();
  VantorConst::IsDevelopmentEnabled = dev;
  SetLevel(0, LevelText(4, Item(31, 1, 1), 3));
  Start();
  Run(1.0f, 0.02f);
  engine::Node* overlay = scene.find("FpsText");
  EXPECT_EQ(controller->fpsDisplay != nullptr, dev);
  ASSERT_EQ(overlay != nullptr, dev);
  if (!dev) return;
  // Frames of 20 ms: the smoothed time has come most of the way there.
  const std::string text = overlay->getComponent<engine::Text>()->text;
  EXPECT_NE(text.find(" ms ("), std::string::npos) << text;
  EXPECT_NEAR(controller->fpsDisplay->deltaTime, 0.02f, 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Switch, DevelopmentSwitchTest, ::testing::Bool());

}  // namespace
}  // namespace tarsel
