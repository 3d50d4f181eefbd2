// Scenes by name: a switch asked for inside a frame happens after it, an
// unknown or broken scene leaves the current one in place, and another part
// of the game can add its own scene.
#include "engine/core/Log.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/kit/SceneSwitcher.h"
#include "tests/game/menu/MenuFixture.h"

namespace tarsel::test {
namespace {

class SceneHostTest : public MenuFixture {};

TEST_F(SceneHostTest, ASwitchAskedForDuringAFrameHappensWhenTheFrameEnds) {
  returning();
  open();
  auto* switcher = host.scene().service<SceneSwitcher>();
  ASSERT_NE(switcher, nullptr) << "the host gives every scene a way out";
  switcher->request(XConst::SCENE_GAMEPLAY);
  EXPECT_EQ(scenes->current(), XConst::SCENE_MAIN_MENU) << "nothing changes under the caller";
  EXPECT_NE(menu(), nullptr);
  host.advanceFrames(1);
  EXPECT_EQ(scenes->current(), XConst::SCENE_GAMEPLAY);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_NE(host.scene().find(GameController::GO_ROOT), nullptr);
  EXPECT_EQ(host.scene().service<SceneSwitcher>(), switcher) << "and out of the next scene too";
}

TEST_F(SceneHostTest, AnUnknownOrBrokenSceneKeepsTheCurrentOne) {
  returning();
  open();
  const int loads = scenes->loads();
  engine::LogCapture log;
  scenes->request("ScNowhere");
  host.advanceFrames(1);
  // Registered, but there is no scene file for it.
  scenes->registerScene("ScRefused", [](engine::Runtime&, std::string* error) {
    if (error) *error = "refused on purpose";
    return false;
  });
  std::string error;
  EXPECT_FALSE(scenes->load("ScRefused", &error));
  EXPECT_NE(error.find("ScRefused"), std::string::npos) << "no such scene file: " << error;
  EXPECT_EQ(scenes->current(), XConst::SCENE_MAIN_MENU);
  EXPECT_EQ(scenes->loads(), loads);
  EXPECT_NE(menu(), nullptr);
  bool logged = false;
  for (const auto& line : log.lines())
    logged = logged || line.text.find("ScNowhere") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(SceneHostTest, ASceneRegisteredLaterRunsItsSetUpOnEveryLoad) {
  returning();
  int setUps = 0;
  std::vector<std::string> told;
  scenes->registerScene(std::string(XConst::SCENE_MAIN_MENU),
                        [&setUps](engine::Runtime& runtime, std::string*) {
                          ++setUps;
                          return runtime.scene().find("MenuScripts") != nullptr;
                        });
  scenes->setOnLoaded([&told](const std::string& name) { told.push_back(name); });
  open();
  ASSERT_TRUE(scenes->load(XConst::SCENE_MAIN_MENU));
  EXPECT_EQ(setUps, 2);
  EXPECT_EQ(told, (std::vector<std::string>{"ScMain", "ScMain"}));
}

}  // namespace
}  // namespace tarsel::test
