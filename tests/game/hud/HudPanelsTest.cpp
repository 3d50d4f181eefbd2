#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/OpacityGroup.h"
#include "game/Monetize/AdPlaceholderScreen.h"
#include "game/Scripts/GameController/Ui/GameUiSettingsController.h"
#include "game/Scripts/Menu/Dialogs/NoLifeDialog.h"
#include "game/kit/XStrings.h"
#include "game/profile/LifeGainAnimation.h"
#include "tests/game/hud/HudFixture.h"

namespace tarsel::testing_hud {
namespace {

// In milliseconds, so 25 * kHudMinute in the video cases is 1,500,000.
constexpr int64_t kHudMinute = 60'000;

// The parameterized suites further down derive from this class too, so a change here reaches them.
class HudPanelsTest : public HudFixture {
 protected:
  // Reads the picture from the child node "Icon", not from the button itself. The child and its
  // Image must exist, as both are dereferenced directly.
  std::string Icon(const char* button) {
    return Find("SettingsArea", button)->findChild("Icon")->getComponent<engine::Image>()->sprite;
  }
  // The x scale tells whether a fan button is out: 0 is folded away, 1 is fully open.
  float FanScale(const char* button) { return Find("SettingsArea", button)->localScale().x; }
};

TEST_F(HudPanelsTest, SettingsFanOpensClosesAndStoresTheSoundSwitches) {
  StartLevel(0);
  EXPECT_EQ(Icon("BtnSettings"), "gear");
  EXPECT_EQ(FanScale("BtnExit"), 0);

  ASSERT_TRUE(Click("SettingsArea", "BtnSettings"));
  Play(1);
  for (const char* b : {"BtnBackgroundMusic", "BtnSound", "BtnExit"})
    EXPECT_NEAR(FanScale(b), 1, 1e-3) << b;
  EXPECT_EQ(Icon("BtnSettings"), "cross");
  EXPECT_NEAR(Find("SettingsArea", "BtnSettings")->localScale().x, 1, 1e-3) << "flipped back";
  // Two quick taps end closed, with the gear back.
  Click("SettingsArea", "BtnSettings");
  Play(0.1);
  Click("SettingsArea", "BtnSettings");
  Click("SettingsArea", "BtnSettings");
  Play(1);
  EXPECT_EQ(Icon("BtnSettings"), "gear");
  for (const char* b : {"BtnBackgroundMusic", "BtnSound", "BtnExit"})
    EXPECT_NEAR(FanScale(b), 0, 1e-3) << b;

  struct Case {
    const char* button;
    float PlayerSettings::*volume;
    const char* offIcon;
    const char* onIcon;
  };
  for (const Case& c :
       {Case{"BtnBackgroundMusic", &PlayerSettings::musicVolume, "note-off", "note"},
        Case{"BtnSound", &PlayerSettings::masterVolume, "speaker-off", "speaker"}}) {
    SCOPED_TRACE(c.button);
    Click("SettingsArea", c.button);
    PlayerController::GetInstance().ResetCaches();
    EXPECT_EQ(PlayerController::GetInstance().GetPlayerSettings().*c.volume, 0.0f);
    EXPECT_EQ(shared().playerSettings.*c.volume, 0.0f);
    EXPECT_EQ(Icon(c.button), c.offIcon);
    Click("SettingsArea", c.button);
    EXPECT_EQ(PlayerController::GetInstance().GetPlayerSettings().*c.volume, 1.0f);
    EXPECT_EQ(Icon(c.button), c.onIcon);
  }
}

TEST_F(HudPanelsTest, TheBackKeyFoldsAnOpenSettingsFanAndOpensNoDialog) {
  StartLevel(0);
  ASSERT_TRUE(Click("SettingsArea", "BtnSettings"));
  Play(1);
  ASSERT_NEAR(FanScale("BtnExit"), 1, 1e-3);
  shared().backKeyHeld = true;
  Frame(0.02f);
  shared().backKeyHeld = false;
  Play(1);
  EXPECT_NEAR(FanScale("BtnExit"), 0, 1e-3);
  EXPECT_EQ(Icon("BtnSettings"), "gear");
  EXPECT_EQ(shared().gameUiHelper->currentMenu, GameUiHelper::MENU_MAIN);
}

TEST_F(HudPanelsTest, BannerRaisesTheBottomBarInTheFrameLoopAndAFailureLowersIt) {
  StartLevel(0);
  GameUiSettingsController& settings = *panels().gameUiSettingsController;
  auto* bar = scene.find("GuiBottom")->getComponent<engine::UiRect>();
  ads.loadBanner("unit");
  adController.ShowBanner();
  // Pump moves the ad side on without a frame of the level, so the bar must still be at its
  // resting height of 24.
  Pump(1);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, 24) << "only recorded until the late frame";
  Play(0.05);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, 24 + GameUiSettingsController::BANNER_HEIGHT);
  // The failure is reported straight to the controller. The bar drops in the frames that follow
  // and must land on exactly 24 again, so the raise may not leave an offset behind.
  settings.OnAdLoadFailed("", AdType::BANNER);
  Play(0.05);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, 24);
}

TEST_F(HudPanelsTest, ConfirmedExitFailsTheLevelAndClosingTheFailureLeavesForTheMenu) {
  // Past the tutorial: leaving costs a life, and the dialog warns of it.
  StartLevel(12);
  hud().OnCLickConfirmExit();
  EXPECT_TRUE(Find("Dialogs", "DialogConfirmExit")->activeSelf());
  EXPECT_TRUE(Find("Dialogs", "HeartPenalty")->activeSelf());
  EXPECT_EQ(TextOf("Dialogs", "TxtTitle"), XStrings::TITLE_CONFIRM_EXIT);

  ASSERT_TRUE(Click("DialogConfirmExit", "BtnConfirmExit"));
  // The reason is kept twice, on the controller and on the dialog entry it opened, and both must
  // agree.
  EXPECT_EQ(controller->failReason, GameFailReason::HIT_EXIT_BUTTON);
  ASSERT_FALSE(controller->openedDialogs.empty());
  EXPECT_EQ(controller->openedDialogs.back().failReason, GameFailReason::HIT_EXIT_BUTTON);
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_LEVEL_FAILEED);
  // The confirm dialog leaves no entry of its own: the failure menu sits directly on the main
  // menu.
  EXPECT_EQ(hud().menuBackstack, std::vector<int32_t>{GameUiHelper::MENU_MAIN});
  // Gives the confirm dialog time to close before it is expected to be inactive.
  Play(1);
  EXPECT_FALSE(Find("Dialogs", "DialogConfirmExit")->activeSelf());

  // Closing the failure menu asks for another scene, although the stack still holds the main menu.
  hud().OnClickMenuClose();
  EXPECT_EQ(hud().requestedScene, "ScMain");
}

TEST_F(HudPanelsTest, ContinuingKeepsPlayingAndTheTutorialShowsNoHeartWarning) {
  StartLevel(0);
  EXPECT_FALSE(Find("Dialogs", "HeartPenalty")->activeSelf());
  // Both buttons mean "keep playing". The second pass also shows that the dialog can be opened
  // again after it was dismissed.
  for (const char* button : {"BtnContinueGame", "BtnClose"}) {
    SCOPED_TRACE(button);
    hud().OnCLickConfirmExit();
    ASSERT_TRUE(Click("DialogConfirmExit", button));
    EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN);
    EXPECT_TRUE(hud().menuBackstack.empty());
  }
  EXPECT_TRUE(controller->openedDialogs.empty());
  // NO_MORE_MOVES is what the field holds when no failure was recorded, so here it means
  // untouched.
  EXPECT_EQ(controller->failReason, GameFailReason::NO_MORE_MOVES);
}

TEST_F(HudPanelsTest, NoLivesShowsTheCountdownOnTheHudAndInTheDialog) {
  StartLevel(0);
  // A life takes 30 minutes to come back. The last one was used 10 minutes ago, so 20:00 is left.
  SetLives(0, kNow - 10 * kMinute);
  // SetLives changes the profile behind the panels, so the checker has to look at it again.
  panels().RefreshLifeStatusChecker();
  Play(0.05);
  EXPECT_EQ(TextOf("GuiTop", "TxtLifeCount"), "0");
  EXPECT_EQ(TextOf("GuiTop", "TxtNextLife"), "20:00");
  // The dialog's own boxes stay untouched while it is closed.
  EXPECT_EQ(TextOf("MenuNoLife", "TxtNextLife"), "");

  hud().OnClickNoLife();
  // Play runs frames but does not move the clock behind the countdown, so the test moves it by
  // hand: 1,200,000 - 1,000 = 1,199,000 ms, shown as 19:59.
  now += 1000;
  Play(0.05);
  EXPECT_EQ(TextOf("MenuNoLife", "TxtLifeCount"), "0");
  EXPECT_EQ(TextOf("MenuNoLife", "TxtNextLife"), "19:59");
  EXPECT_EQ(TextOf("GuiTop", "TxtNextLife"), "19:59");
  EXPECT_EQ(TextOf("MenuNoLife", "TxtTitle"), XStrings::TITLE_NO_LIVE);
  EXPECT_EQ(TextOf("MenuNoLife", "TxtBuyCoins"), "12");
}

TEST_F(HudPanelsTest, ARebuiltLevelKeepsThePanelsRunningAndShowsTheLifeItSpent) {
  // Past the tutorial every start of a level costs a life.
  StartLevel(12);
  Play(0.05);
  // Read after StartLevel took its life, so the reload below accounts for exactly one more.
  const int64_t before = PlayerController::GetInstance().GetPlayerLife().remainingLife;
  EXPECT_EQ(TextOf("GuiTop", "TxtLifeCount"), std::to_string(before));
  controller->ReloadMap(12);
  Play(0.05);
  EXPECT_EQ(PlayerController::GetInstance().GetPlayerLife().remainingLife, before - 1);
  EXPECT_EQ(TextOf("GuiTop", "TxtLifeCount"), std::to_string(before - 1));
  // The rebuilt level's listeners still include every panel.
  const FrameListenerList& listeners = shared().frameListeners;
  // The list is searched by address, so these checks need the very same panel objects to be
  // registered after the rebuild. The life checker is an entry of its own beside the dialog that
  // holds it.
  EXPECT_TRUE(listeners.contains(panels().gameUiSettingsController.get()));
  EXPECT_TRUE(listeners.contains(panels().lifeGainAnimation.get()));
  EXPECT_TRUE(listeners.contains(panels().noLifeDialog.get()));
  EXPECT_TRUE(listeners.contains(panels().noLifeDialog->lifeStatusChecker.get()));
}

TEST_F(HudPanelsTest, BuyingLivesTakesTwelveCoinsAndTheHeartsFlyIntoTheHudIcon) {
  StartLevel(0);
  SetLives(0, kNow - 10 * kMinute);
  // Exactly the price, so the purchase must leave 12 - 12 = 0 coins.
  SetCoins(12);
  hud().OnClickNoLife();
  Play(0.05);
  ASSERT_TRUE(Click("MenuNoLife", "BtnBuyLife"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(PlayerController::GetInstance().GetPlayerLife().remainingLife, 5);
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN);

  LifeGainAnimation& hearts = *panels().lifeGainAnimation;
  std::vector<int> landed;
  // Set before the next frame runs, so no arrival can be missed. The callback holds a reference to
  // landed, which lives until the test ends.
  hearts.SetOnHeartArrived([&](int i) { landed.push_back(i); });
  Play(2.5);
  EXPECT_TRUE(landed.empty()) << "the hearts spread for 2 s first";
  // Five seconds have now been played in all, enough for the five hearts to land in index order
  // and the sequence to go idle.
  Play(2.5);
  EXPECT_EQ(landed, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(hearts.CurrentState(), LifeGainSequence::STATE_IDLE);
  EXPECT_NEAR(Find("GuiTop", "IconLife")->localScale().x, 1, 1e-3);
  EXPECT_EQ(TextOf("GuiTop", "TxtLifeCount"), "5");
  // With all five lives present the countdown gives way to a word.
  EXPECT_EQ(TextOf("GuiTop", "TxtNextLife"), "Full");
}

// One refused attempt: the starting lives and coins, which must come out unchanged, then the menu
// and info text expected afterwards.
struct RefusedPurchase {
  int lives;
  int coins;
  int32_t menuAfter;
  const char* info;
};

class RefusedLifePurchaseTest : public HudPanelsTest,
                                public ::testing::WithParamInterface<RefusedPurchase> {};

TEST_P(RefusedLifePurchaseTest, ChangesNeitherCoinsNorLives) {
  const RefusedPurchase& c = GetParam();
  StartLevel(0);
  SetLives(c.lives, kNow - 10 * kMinute);
  SetCoins(c.coins);
  hud().OnClickNoLife();
  Click("MenuNoLife", "BtnBuyLife");
  Play(0.05);
  EXPECT_EQ(Coins(), c.coins);
  EXPECT_EQ(PlayerController::GetInstance().GetPlayerLife().remainingLife, c.lives);
  EXPECT_EQ(hud().currentMenu, c.menuAfter);
  EXPECT_EQ(TextOf("MenuNoLife", "TxtInfo"), c.info);
}

// Eleven coins are one short of the price of 12. In the second case 50 coins would be enough, so
// it is the lives still left that block the purchase.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedLifePurchaseTest,
                         ::testing::Values(
                             // Short of coins: the market opens over the dialog.
                             RefusedPurchase{0, 11, GameUiHelper::MENU_MARKET, ""},
                             RefusedPurchase{2, 50, GameUiHelper::MENU_NO_LIFE,
                                             "You Already\nGot a Life!"}));

// How long the ad runs before it is closed, then the time to the next life in milliseconds and as
// both panels show it.
struct Watch {
  double seconds;
  int64_t countdownLeftAfter;
  const char* shown;
};

class RewardedVideoTest : public HudPanelsTest, public ::testing::WithParamInterface<Watch> {};

// The reward moves the date of the last used life back instead of adding a life. That life was
// used 5 minutes ago, so 30 - 5 = 25 minutes are left, and 25 - 10 = 15 after a full view.
TEST_P(RewardedVideoTest, PaysTenMinutesOnlyWhenWatchedToTheEnd) {
  const Watch& c = GetParam();
  StartLevel(0);
  SetLives(0, kNow - 5 * kMinute);
  panels().RefreshLifeStatusChecker();
  hud().OnClickNoLife();
  ASSERT_TRUE(Click("MenuNoLife", "BtnWatchVideo"));
  // Lives cannot be bought once the video has been asked for.
  EXPECT_EQ(Find("MenuNoLife", "BtnBuyLife")->getComponent<engine::Button>()->interactable, false);
  Play(0.6);  // loads, then shows at once
  AdPlaceholderScreen& screen = *panels().adScreen;
  ASSERT_TRUE(screen.IsShown());
  EXPECT_EQ(screen.txtCountdown->text, "Reward in 5 s");
  EXPECT_EQ(TextOf("MenuNoLife", "TxtInfo"), XStrings::INFO_AD_LOADED);
  Play(c.seconds);
  // The close button works before the 5 s are over as well; closing after 2 s just earns nothing.
  ASSERT_TRUE(screen.btnClose->click());
  Play(0.1);
  EXPECT_FALSE(screen.IsShown());
  // Measured from the fixed kNow, so the result depends on the stored date alone.
  const int64_t left =
      PlayerController::GetInstance().GetPlayerLife().lastLifeConsumptionDate + 30 * kMinute - kNow;
  EXPECT_EQ(left, c.countdownLeftAfter);
  EXPECT_EQ(TextOf("MenuNoLife", "TxtNextLife"), c.shown);
  EXPECT_EQ(TextOf("GuiTop", "TxtNextLife"), c.shown);
}

// The video plays 5 s; 25 minutes were left before it.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoTest,
                         ::testing::Values(Watch{2, 25 * kHudMinute, "25:00"},
                                           Watch{6, 15 * kHudMinute, "15:00"}));

}  // namespace
}  // namespace tarsel::testing_hud
