// The developer panels as a developer uses them: the corner button opens the
// list, a tap on an entry does its work on the profile, the ads or the level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/platform/AdsProvider.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/Monetize/XInterstitialAd.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Menu/MenuEnterExitHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/StarController.h"
#include "game/devtools/DevToolController.h"
#include "game/devtools/GameDevHelper.h"
#include "game/devtools/MenuDevHelper.h"
#include "game/kit/FileController.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/UiTouchHelper.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"
#include "game/profile/LevelStats.h"
#include "game/profile/NotificationController.h"
#include "game/profile/PlayerController.h"
#include "game/profile/PlayerInventory.h"
#include "tests/game/dialogs/DialogFixture.h"
#include "tests/game/menu/MenuFixture.h"

namespace tarsel {
namespace {

// A folder of this run's own: test programs of other runs may share /tmp.
inline std::filesystem::path OwnTempDir(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / stem;
  return pattern;
}

// Keeps the switch as it was around each test.
struct DevelopmentOn {
  bool saved = VantorConst::IsDevelopmentEnabled;
  explicit DevelopmentOn(bool on = true) { VantorConst::IsDevelopmentEnabled = on; }
  ~DevelopmentOn() { VantorConst::IsDevelopmentEnabled = saved; }
};

// Taps a widget's centre; false when it is not on screen.
bool TapWidget(engine::HeadlessHost& host, engine::Node* widget) {
  if (!widget || !widget->activeInHierarchy()) return false;
  host.advanceFrames(1);  // laid out
  auto corners = host.runtime().ui().screenCorners(*widget);
  if (!corners) return false;
  host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  host.advanceFrames(1);
  return true;
}

// Opens the panel with its corner button and taps the entry labelled `label`.
bool PressEntry(engine::HeadlessHost& host, DevToolController& panel, const std::string& label) {
  if (!panel.IsDialogShown() && !TapWidget(host, panel.button)) return false;
  for (auto& [id, item] : panel.devToolItemMap) {
    if (item->getItemStr() != label) continue;
    return TapWidget(host, item->itemTouchHelper ? item->itemTouchHelper->node() : nullptr);
  }
  return false;
}

std::vector<std::string> Labels(const DevToolController& panel) {
  std::vector<std::string> out;
  for (engine::Node* row : panel.devToolItemHolder->children()) {
    auto* text = row->findDescendant("DevToolItemText")->getComponent<engine::Text>();
    out.push_back(text->text);
  }
  return out;
}

class GamePanelTest : public testing_dialogs::DialogFixture {
 protected:
  DevToolController& panel() { return *controller->devHelper->devToolController; }
  void Start(int level) {
    Play(level);
    host.scene().setService(&switcher);
  }
  ~GamePanelTest() override { host.scene().setService<SceneSwitcher>(nullptr); }

  DevelopmentOn dev;
  SceneSwitcher switcher;
};

TEST_F(GamePanelTest, ListsTheLevelEntriesInOrderBehindTheCornerButton) {
  Start(1);
  ASSERT_NE(controller->devHelper, nullptr);
  ASSERT_NE(controller->devHelper->devToolController, nullptr);
  EXPECT_EQ(Labels(panel()),
            (std::vector<std::string>{"Open Menu", "Prev Level", "Next Level", "Restart Level",
                                      "Zero Life", "Pick Stars", "Finish Level", "Fail Level",
                                      "Send Push In 5 Secs"}));
  EXPECT_FALSE(panel().IsDialogShown()) << "starts closed";
  ASSERT_TRUE(TapWidget(host, panel().button));
  EXPECT_TRUE(panel().IsDialogShown());
  // A tap on the open dialog stops there: the board behind does not get it.
  ASSERT_TRUE(TapWidget(host, panel().close));
  EXPECT_FALSE(panel().IsDialogShown());
  ASSERT_TRUE(TapWidget(host, panel().button));
  ASSERT_TRUE(TapWidget(host, panel().button));
  EXPECT_FALSE(panel().IsDialogShown()) << "the corner button toggles";
}

// Every entry of the level panel with what it did to the profile or the level.
TEST_F(GamePanelTest, EachEntryActsOnTheProfileOrTheLevel) {
  struct Case {
    std::string label;
    int level;  // shipped level, from 1
    bool tutorialDone;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"Open Menu", 3, false, [this] { EXPECT_EQ(switcher.requested, "ScMain"); }},
      {"Prev Level", 3, false,
       [this] {
         EXPECT_EQ(profile().GetCurrentLevelIndex(), 1);
         EXPECT_EQ(switcher.requested, "ScGame");
       }},
      {"Prev Level", 1, false,
       [this] {
         EXPECT_EQ(profile().GetCurrentLevelIndex(), 0) << "no level before the first";
         EXPECT_EQ(switcher.requested, "");
       }},
      {"Next Level", 3, false,
       [this] {
         EXPECT_EQ(profile().GetCurrentLevelIndex(), 3);
         EXPECT_EQ(switcher.requested, "ScGame");
       }},
      {"Restart Level", 3, false,
       [this] {
         EXPECT_EQ(profile().GetCurrentLevelIndex(), 2);
         EXPECT_EQ(switcher.requested, "ScGame");
       }},
      {"Zero Life", 3, false,
       [this] {
         EXPECT_EQ(profile().GetPlayerLife().remainingLife, 5) << "the tutorial spends none";
       }},
      {"Zero Life", 12, true,
       [this] {
         const PlayerLife life = profile().GetPlayerLife();
         EXPECT_EQ(life.remainingLife, 0);
         EXPECT_NE(life.lastLifeConsumptionDate, 0) << "the refill countdown runs";
         engine::Node* count = controller->canvas->findDescendant("TxtLifeCount");
         ASSERT_NE(count, nullptr);
         EXPECT_EQ(count->getComponent<engine::Text>()->text, "0") << "shown at once";
       }},
      {"Pick Stars", 2, false,
       [this] {
         ASSERT_FALSE(shared().starControllers.empty());
         for (StarController* star : shared().starControllers)
           EXPECT_NE(star->GetCurrentState(), BasePlantController::STATE_IDLE);
         EXPECT_FALSE(shared().IsStateSuccess()) << "the plants still wait";
         EXPECT_TRUE(host.advanceUntil([this] { return shared().starsLeft == 0; }, 10));
       }},
      {"Finish Level", 2, false,
       [this] {
         for (PlantController* plant : shared().plantControllers)
           EXPECT_NE(plant->GetCurrentState(), BasePlantController::STATE_IDLE);
         EXPECT_TRUE(shared().IsStateSuccess());
         // The fruit fall and fly in, and the success dialog follows.
         EXPECT_TRUE(host.advanceUntil([this] { return !controller->openedDialogs.empty(); }, 30));
         ASSERT_FALSE(controller->openedDialogs.empty());
         EXPECT_EQ(controller->openedDialogs.back().kind, OpenedDialog::Kind::LevelSuccess);
       }},
      {"Fail Level", 3, false,
       [this] {
         ASSERT_EQ(controller->openedDialogs.size(), 1u);
         EXPECT_EQ(controller->openedDialogs[0].kind, OpenedDialog::Kind::LevelFailed);
         EXPECT_EQ(controller->openedDialogs[0].failReason, GameFailReason::NO_MORE_MOVES);
         EXPECT_TRUE(shared().IsStateFail());
       }},
      {"Send Push In 5 Secs", 3, false,
       [this] {
         bool found = false;
         for (const auto& p : engine::PlatformServices::shared().notifications().pending())
           found |= p.notification.id == NotificationController::NOTIFICATION_LIVE_AVAILABLE &&
                    p.notification.body == NotificationController::MESSAGE_LIFE_READY;
         EXPECT_TRUE(found) << "the life notice is scheduled";
       }},
  };
  int run = 0;
  std::vector<std::filesystem::path> dirs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " on level " + std::to_string(c.level));
    // A fresh profile and scene per entry.
    dirs.push_back(OwnTempDir("tarsel-devpanel-" + std::to_string(run++)));
    PlayerController::ResetForDataDirectory(dirs.back().string());
    engine::PlatformServices::shared().notifications().cancelAll();
    if (c.tutorialDone) profile().SetCurrentLevelIndex(PlayerController::END_OF_TUTORIAL_LEVEL + 1);
    switcher.requested.clear();
    Start(c.level);
    ASSERT_NE(controller->devHelper, nullptr);
    ASSERT_TRUE(PressEntry(host, panel(), c.label));
    c.check();
  }
  for (const auto& dir : dirs)
    std::filesystem::remove_all(dir);
}

// The menu side of the panel, on a bare canvas with a menu that records what
// it was asked to do.
class MenuPanelTest : public ::testing::Test, public MenuDevHelper::Menu {
 protected:
  MenuPanelTest() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}) {
    PlayerController::ResetForDataDirectory(dir_.string());
    PlayerController::GetInstance().SetSceneReloader([this] { ++sceneReloads; });
    registerGameComponents(host.runtime().resources().components());
    canvas = host.scene().createNode("Canvas");
    canvas->addComponent<engine::Canvas>();
    helper = std::make_unique<MenuDevHelper>(canvas, this);
  }
  ~MenuPanelTest() override {
    helper.reset();
    host.scene().clear();
    PlayerController::GetInstance().SetSceneReloader({});
    XConst::PREFAB_BIOME_DEFAULT = savedBiome_;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void PlayExitFade() override { ++exitFades; }
  void ReloadLifeChecker() override { ++lifeReloads; }
  void ShowCoins(int coins) override { shownCoins.push_back(coins); }

  bool Press(const std::string& label) {
    return PressEntry(host, *helper->devToolController, label);
  }
  PlayerController& profile() { return PlayerController::GetInstance(); }
  void FinishTutorial() {
    profile().SetCurrentLevelIndex(PlayerController::END_OF_TUTORIAL_LEVEL + 1);
  }

  DevelopmentOn dev;
  std::filesystem::path dir_ = OwnTempDir("tarsel-menu-devpanel");
  std::string savedBiome_ = XConst::PREFAB_BIOME_DEFAULT;
  engine::HeadlessHost host;
  engine::Node* canvas = nullptr;
  std::unique_ptr<MenuDevHelper> helper;
  int exitFades = 0, lifeReloads = 0, sceneReloads = 0;
  std::vector<int> shownCoins;
};

TEST_F(MenuPanelTest, EachEntryActsOnTheProfileTheAdsOrTheMenu) {
  ASSERT_NE(helper->devToolController, nullptr);
  EXPECT_EQ(Labels(*helper->devToolController),
            (std::vector<std::string>{"Reset Stats", "Start Dummy Level", "Life Reset",
                                      "Life Increase", "Life Decrease", "Add 100 Golds",
                                      "Max Level Reset", "Unlock All Levels", "Reset Inventory",
                                      "Empty Inventory", "Reset Policy", "Show Interstitial",
                                      "Show Rewarded", "ForceBiome:None"}));
  EXPECT_EQ(helper->devToolController->GetItem(MenuDevHelper::DEV_ITEM_RESET_STATS)->getItemStr(),
            "Reset Stats");

  struct Case {
    std::string label;
    std::function<void()> before;
    std::function<void()> check;
  };
  engine::AdsProvider& ads = engine::PlatformServices::shared().ads();
  const int rewardedAsked =
      ads.requestCount(engine::AdFormat::Rewarded) + ads.showCount(engine::AdFormat::Rewarded);
  const std::vector<Case> cases = {
      {"Reset Stats", [this] { profile().SaveLevelStats(0, LevelStats{}); },
       [this] {
         EXPECT_FALSE(profile().GetLevelStats(0).has_value());
         EXPECT_EQ(sceneReloads, 1);
       }},
      {"Start Dummy Level", nullptr,
       [this] {
         EXPECT_EQ(exitFades, 1);
         EXPECT_EQ(sceneReloads, 0) << "nothing is loaded";
       }},
      {"Life Reset",
       [this] {
         FinishTutorial();
         profile().DecreaseLife();
         profile().DecreaseLife();
       },
       [this] {
         EXPECT_EQ(profile().GetPlayerLife().remainingLife, 5);
         EXPECT_EQ(lifeReloads, 1);
       }},
      {"Life Increase",
       [this] {
         FinishTutorial();
         profile().DecreaseLife();
         profile().DecreaseLife();
       },
       [this] {
         EXPECT_EQ(profile().GetPlayerLife().remainingLife, 4);
         EXPECT_EQ(lifeReloads, 1);
       }},
      {"Life Decrease", [this] { FinishTutorial(); },
       [this] {
         EXPECT_EQ(profile().GetPlayerLife().remainingLife, 4);
         EXPECT_EQ(lifeReloads, 1);
       }},
      {"Add 100 Golds", [this] { profile().SetInventory(PlayerInventory(50, 2)); },
       [this] {
         EXPECT_EQ(profile().GetInventory(), PlayerInventory(150, 2));
         EXPECT_EQ(shownCoins, std::vector<int>{150}) << "on the road map at once";
       }},
      {"Max Level Reset",
       [this] {
         profile().SetCurrentLevelIndex(6);
         profile().SetCurrentLevelIndex(2);
       },
       [this] {
         EXPECT_LT(profile().GetMaxReachedLevelIndex(), 6);
         EXPECT_EQ(profile().GetCurrentLevelIndex(), 2);
       }},
      {"Unlock All Levels", nullptr,
       [this] { EXPECT_EQ(profile().GetMaxReachedLevelIndex(), PlayerController::MAX_LEVEL); }},
      {"Reset Inventory", [this] { profile().SetInventory(PlayerInventory(7, 9)); },
       [this] {
         EXPECT_EQ(profile().GetInventory(), PlayerInventory(50, 3));
         EXPECT_EQ(shownCoins, std::vector<int>{50});
         EXPECT_EQ(lifeReloads, 1);
       }},
      {"Empty Inventory", [this] { profile().SetInventory(PlayerInventory(7, 9)); },
       [this] {
         EXPECT_EQ(profile().GetInventory(), PlayerInventory(0, 0));
         EXPECT_EQ(shownCoins, std::vector<int>{0});
         EXPECT_EQ(lifeReloads, 1);
       }},
      {"Reset Policy", [this] { profile().SetPolicyAccepted(true); },
       [this] { EXPECT_FALSE(profile().IsPolicyAccepted()); }},
      {"Show Interstitial",
       [] { FileController::Write(XInterstitialAd::KEY_INTERSTITIAL_INTERVAL, 3); },
       [&ads] {
         // One call of the placement: its countdown to the next ad moves on.
         EXPECT_EQ(XInterstitialAd::ReadInterval(), 2);
         EXPECT_EQ(ads.showing(), nullptr);
       }},
      {"Show Rewarded", nullptr,
       [&ads, rewardedAsked] {
         EXPECT_GT(ads.requestCount(engine::AdFormat::Rewarded) +
                       ads.showCount(engine::AdFormat::Rewarded),
                   rewardedAsked);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each entry on a fresh profile.
    std::filesystem::remove_all(dir_);
    PlayerController::ResetForDataDirectory(dir_.string());
    PlayerController::GetInstance().SetSceneReloader([this] { ++sceneReloads; });
    exitFades = lifeReloads = sceneReloads = 0;
    shownCoins.clear();
    if (c.before) c.before();
    ASSERT_TRUE(Press(c.label));
    c.check();
  }
}

TEST_F(MenuPanelTest, ForceBiomeStepsForestDesertDummyAndLeavesOtherFoldersAlone) {
  XConst::PREFAB_BIOME_DEFAULT = std::string(XConst::PREFAB_BIOME_FOREST);
  ASSERT_TRUE(Press("ForceBiome:None"));
  EXPECT_EQ(XConst::PREFAB_BIOME_DEFAULT, XConst::PREFAB_BIOME_DESERT);
  ASSERT_TRUE(Press("ForceBiome:Desert"));
  EXPECT_EQ(XConst::PREFAB_BIOME_DEFAULT, XConst::PREFAB_BIOME_DUMMY);
  ASSERT_TRUE(Press("ForceBiome:Dummy"));
  EXPECT_EQ(XConst::PREFAB_BIOME_DEFAULT, XConst::PREFAB_BIOME_FOREST);
  ASSERT_TRUE(Press("ForceBiome:Forest"));
  EXPECT_EQ(XConst::PREFAB_BIOME_DEFAULT, XConst::PREFAB_BIOME_DESERT);
  XConst::PREFAB_BIOME_DEFAULT = std::string(XConst::PREFAB_BIOME_WINTER);
  ASSERT_TRUE(Press("ForceBiome:Desert"));
  EXPECT_EQ(XConst::PREFAB_BIOME_DEFAULT, XConst::PREFAB_BIOME_WINTER);
  EXPECT_NE(helper->devToolController->GetItem(MenuDevHelper::DEV_ITEM_FORCE_BIOME), nullptr);
  EXPECT_EQ(helper->devToolController->GetItem(MenuDevHelper::DEV_ITEM_FORCE_BIOME)->getItemStr(),
            "ForceBiome:Desert");
}

// The panel itself: tick entries, refused ids, a listener that went away and
// a build without the switch.
struct Recorder : DevToolListener {
  std::vector<std::pair<int, bool>> seen;
  void onDevToolClicked(DevToolItem& item) override {
    seen.emplace_back(item.getItemId(), item.IsChecked());
  }
};

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}) {
    registerGameComponents(host.runtime().resources().components());
    canvas = host.scene().createNode("Canvas");
    canvas->addComponent<engine::Canvas>();
  }
  ~PanelTest() override { host.scene().clear(); }
  engine::HeadlessHost host;
  engine::Node* canvas = nullptr;
};

TEST_F(PanelTest, TickEntriesFlipAndReportPlainOnesReportAndClashingIdsAreRefused) {
  DevelopmentOn dev;
  DevToolController* panel = DevToolController::getNewInstance(canvas);
  ASSERT_NE(panel, nullptr);
  Recorder recorder;
  DevToolItem* tick = panel->addNewDevToolItem(
      std::make_unique<DevToolItem>(3, "Slow Motion", DevToolType::CHECK, true, &recorder));
  DevToolItem* plain = panel->addNewDevToolItem(
      std::make_unique<DevToolItem>(4, "Plain", DevToolType::BUTTON, false, &recorder));
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(tick->itemCheck->activeSelf()) << "set at start: the tick shows";
  EXPECT_EQ(plain->itemCheck, nullptr);
  EXPECT_EQ(panel->addNewDevToolItem(nullptr), nullptr);
  EXPECT_EQ(panel->addNewDevToolItem(
                std::make_unique<DevToolItem>(3, "Again", DevToolType::BUTTON, false, &recorder)),
            nullptr)
      << "one entry per id";
  EXPECT_EQ(panel->addNewDevToolItem(std::make_unique<DevToolItem>(
                100, "Toggle clash", DevToolType::BUTTON, false, &recorder)),
            nullptr)
      << "the toggle's id";
  EXPECT_EQ(panel->devToolItemHolder->childCount(), 2u);

  ASSERT_TRUE(PressEntry(host, *panel, "Slow Motion"));
  ASSERT_TRUE(PressEntry(host, *panel, "Slow Motion"));
  ASSERT_TRUE(PressEntry(host, *panel, "Plain"));
  EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, bool>>{{3, false}, {3, true}, {4, false}}));
  EXPECT_TRUE(tick->itemCheck->activeSelf());

  // Relabelled in place; a listener that has gone hears nothing.
  plain->setItemStr("Renamed");
  EXPECT_EQ(plain->itemText->text, "Renamed");
  panel->ForgetListener(&recorder);
  ASSERT_TRUE(PressEntry(host, *panel, "Renamed"));
  EXPECT_EQ(recorder.seen.size(), 3u);
}

TEST_F(PanelTest, WithTheSwitchOffThePanelSwitchesItselfOff) {
  DevelopmentOn off(false);
  DevToolController* panel = DevToolController::getNewInstance(canvas);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->node()->activeSelf());
  EXPECT_FALSE(TapWidget(host, panel->node()->findDescendant("DevToolBtn")));
}

}  // namespace
}  // namespace tarsel

namespace tarsel {
namespace {

// The menu scene itself in a developer session.
class MenuScenePanelTest : public test::MenuFixture {
 protected:
  DevelopmentOn dev;
};

TEST_F(MenuScenePanelTest, MenuCarriesThePanelAndItsEntriesReachTheRoadMapAndTheFade) {
  returning();
  profile().SetInventory(PlayerInventory(50, 3));
  open();
  ASSERT_NE(menu()->devHelper, nullptr);
  ASSERT_NE(menu()->fpsDisplay, nullptr);
  DevToolController& panel = *menu()->devHelper->devToolController;
  EXPECT_EQ(panel.devToolItemMap.size(), 14u);

  ASSERT_TRUE(PressEntry(host, panel, "Add 100 Golds"));
  engine::Node* coins = shared().canvas->findDescendant("TxtCoins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->getComponent<engine::Text>()->text, "150") << "at once";
  EXPECT_EQ(profile().GetInventory().coins, 150);

  // A developer reset shows the menu again, with the road map read afresh.
  int loads = scenes->loads();
  ASSERT_TRUE(PressEntry(host, panel, "Unlock All Levels"));
  host.advanceFrames(2);
  EXPECT_EQ(scenes->loads(), loads + 1);
  EXPECT_EQ(scenes->current(), "ScMain");
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), PlayerController::MAX_LEVEL);
  host.advanceSeconds(1.5);
  DevToolController& again = *menu()->devHelper->devToolController;

  // The exit fade covers the menu and nothing is loaded after it.
  loads = scenes->loads();
  ASSERT_TRUE(PressEntry(host, again, "Start Dummy Level"));
  host.advanceSeconds(3);
  EXPECT_NEAR(shared().menuEnterExitHelper->TransitionAlpha(), 1, 1e-3) << "faded out";
  EXPECT_EQ(scenes->current(), "ScMain");
  EXPECT_EQ(scenes->loads(), loads) << "nothing loaded";
}

}  // namespace
}  // namespace tarsel
