// The menu scene as a player meets it: the agreement, the landing page, the
// road map's markers, the dialogs and their back stack.
#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Menu/CameraScroller.h"
#include "game/Scripts/Menu/Dialogs/LevelInfoDialog.h"
#include "game/Scripts/Menu/Dialogs/SettingsDialog.h"
#include "game/Scripts/Menu/LandingMenuUiHelper.h"
#include "game/Scripts/Menu/RoadMapMenuUiHelper.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/FileController.h"
#include "game/profile/LifeGainAnimation.h"
#include "game/profile/LifeGainSequence.h"
#include "tests/game/menu/MenuFixture.h"

namespace tarsel::test {
namespace {

using Names = std::vector<std::string>;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string textOf(engine::Node* node) {
  auto* text = node ? node->getComponent<engine::Text>() : nullptr;
  return text ? text->text : "<none>";
}

class MenuTest : public MenuFixture {};

TEST(LevelItemNameTest, TheLevelIsEveryDigitOfTheNameJoinedMinusOne) {
  const struct {
    const char* name;
    int level;
  } cases[] = {{"Level1", 0},    {"Level12", 11}, {"Level7b", 6},
               {"Level1x2", 11}, {"Level", -1},   {"Level99999999999", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(LevelItemScript::LevelFromName(c.name), c.level) << c.name;
}

TEST_F(MenuTest, FirstLaunchHoldsTheAgreementUntilItIsAccepted) {
  GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 1);
  open();
  EXPECT_EQ(stack(), Names{"MenuPolicy"});
  EXPECT_EQ(shownButton(ui().tPolicyDialog, "BtnClose"), nullptr) << "no way out but Accept";
  backKey();
  tapBeside();
  EXPECT_EQ(stack(), Names{"MenuPolicy"}) << "neither the back key nor the background closes it";
  EXPECT_FALSE(profile().IsPolicyAccepted());

  ASSERT_TRUE(tap("BtnPolicyAccept"));
  EXPECT_TRUE(stack().empty());
  EXPECT_TRUE(std::filesystem::exists(FileController::GetPath(XConst::KEY_POLICY_ACCEPTED)));
  PlayerController::ResetForDataDirectory(FileController::PERSISTENT_PATH());
  EXPECT_TRUE(profile().IsPolicyAccepted()) << "stored, not only remembered";
  engine::Node* landing = ui().landingMenuUiHelper->tLanding;
  ASSERT_NE(landing, nullptr);
  EXPECT_TRUE(landing->activeSelf()) << "the landing page stays after the agreement";
  EXPECT_NE(shownButton(landing, "BtnPlay"), nullptr);

  // Play: the cover fades in and out again over the road map; later menu
  // entries of this launch skip the landing page.
  ASSERT_TRUE(tap("BtnPlay"));
  host.advanceSeconds(6);
  EXPECT_EQ(shared().GetCurrentState(), MenuSharedData::STATE_IDLE_ROADMAP);
  EXPECT_FALSE(landing->activeSelf());
  EXPECT_EQ(GamePreferences::Get().getInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, -1), 0);
}

TEST_F(MenuTest, ReturningFromALevelShowsTheRoadMapRaisedThreeUnitsPerLevel) {
  returning();
  profile().SetCurrentLevelIndex(4);
  open();
  EXPECT_EQ(shared().GetCurrentState(), MenuSharedData::STATE_IDLE_ROADMAP);
  EXPECT_FALSE(ui().landingMenuUiHelper->tLanding->activeSelf());
  auto* scroller = menu()->tCamera->getComponent<CameraScroller>();
  ASSERT_NE(scroller, nullptr);
  // The scene puts the camera at the road map's lowest point.
  EXPECT_NEAR(menu()->tCamera->localPosition().y - scroller->minY, 12.0f, 1e-4f);
  // That brings the current marker where the first one stood.
  EXPECT_NEAR(marker(5)->node()->localPosition().y - marker(1)->node()->localPosition().y, 12.0f,
              1e-4f);
}

struct MarkerCase {
  const char* story;
  int highest;                  // highest level index reached
  int statsLevel;               // index with a stored result, -1: none
  int stars;                    // of that result
  std::vector<int> locked;      // marker numbers shown locked
  std::vector<int> unlocked;    // and not
  int current;                  // marker with the highlight, 0: none
  std::vector<int> starsShown;  // stars lit on markers 1, 2, 3
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << c.story;
}

class MarkerStateTest : public MenuFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerStateTest, LocksHighlightAndStarsFollowTheProfile) {
  const MarkerCase& c = GetParam();
  returning();
  if (c.statsLevel >= 0) profile().SaveLevelStats(c.statsLevel, LevelStats(3, 3, 3, c.stars));
  if (c.highest == PlayerController::MAX_LEVEL)
    profile().UnlockLevels();
  else
    profile().SetCurrentLevelIndex(c.highest);
  open();
  for (int n = 1; n <= 3; ++n)
    marker(n)->UpdateState();
  for (int n : c.locked)
    EXPECT_TRUE(marker(n)->IsLockShown()) << c.story << ": Level" << n;
  for (int n : c.unlocked)
    EXPECT_FALSE(marker(n)->IsLockShown()) << c.story << ": Level" << n;
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(marker(n)->IsCurrent(), n == c.current) << c.story << ": Level" << n;
    EXPECT_EQ(marker(n)->ShownStars(), c.starsShown[static_cast<size_t>(n - 1)])
        << c.story << ": Level" << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerStateTest,
    ::testing::Values(
        MarkerCase{"fresh profile", 0, -1, 0, {2, 3}, {1}, 1, {0, 0, 0}},
        MarkerCase{"level 1 won with 2 stars", 1, 0, 2, {3}, {1, 2}, 2, {2, 0, 0}},
        MarkerCase{"result of level 1 deleted", 2, -1, 0, {2}, {1, 3}, 3, {0, 0, 0}},
        MarkerCase{
            "developer unlock", PlayerController::MAX_LEVEL, 0, 3, {2, 3}, {1}, 0, {3, 0, 0}}));

TEST_F(MenuTest, ALockedLevelBelowTheFrontierStillOpensItsInfo) {
  returning();
  profile().SetCurrentLevelIndex(2);
  open();
  ASSERT_TRUE(tapMarker(2));
  EXPECT_TRUE(marker(2)->IsLockShown());
  EXPECT_EQ(stack(), Names{"MenuLevelInfo"});
}

struct InfoCase {
  int level;
  const char* message;
  const char* status;  // "" when the details are hidden
  bool play;
  const char* avatar;
};

TEST_F(MenuTest, LevelInfoTellsSolvedNewLockedAndComingSoon) {
  returning();
  profile().SetCurrentLevelIndex(5);
  open();
  const InfoCase cases[] = {
      {3, "Puzzle\nSolved!", "Solved", true, "AvatarSolved"},
      {5, "Let's\nPlay!", "Unsolved", true, "AvatarPlay"},
      {6, "Puzzle\nLocked!", "Unsolved", false, "AvatarLocked"},
      // No file for these: no details, and nothing to play.
      {100, "Coming\nSoon!", "", false, "AvatarPlay"},
      {4, "Puzzle\nSolved!", "Solved", true, "AvatarSolved"},
  };
  LevelInfoDialog& dialog = *ui().levelInfoDialog;
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.level);
    ui().OnClickLevel(c.level);
    host.advanceSeconds(1.2);
    EXPECT_EQ(textOf(dialog.txInfoMessage), c.message);
    EXPECT_EQ(dialog.tPlayBtn->activeSelf(), c.play);
    for (engine::Node* avatar : {dialog.tAvatarSolved, dialog.tAvatarPlay, dialog.tAvatarLocked})
      EXPECT_EQ(avatar->activeSelf(), avatar->name() == c.avatar) << avatar->name();
    const bool details = *c.status != '\0';
    EXPECT_EQ(dialog.txLevelMoves->activeSelf(), details);
    if (details) {
      EXPECT_EQ(textOf(dialog.txLevelStatus), c.status);
      EXPECT_EQ(textOf(dialog.txLevelName), dialog.gameLevel->levelName);
      EXPECT_EQ(textOf(dialog.txLevelMoves), std::to_string(dialog.gameLevel->moveCount));
    }
    ui().OnClickMenuClose();
    host.advanceSeconds(1.2);
  }
}

TEST_F(MenuTest, AMarkerWhoseLevelHasNoFileSaysComingSoonWhereverTheFrontierIs) {
  returning();
  // The road map has a marker for every level; the files land a chapter at a time.
  const std::string missing = std::string(LevelUtils::LEVEL_PATH) + "8";
  LevelUtils::TextProvider shipped =
      LevelUtils::SetTextProvider([&shipped, missing](const std::string& path) {
        return path == missing ? std::nullopt : shipped(path);
      });
  for (int frontier : {3, 7, 20}) {
    SCOPED_TRACE(frontier);
    profile().SetCurrentLevelIndex(frontier);
    open();
    LevelInfoDialog& dialog = *ui().levelInfoDialog;
    ui().OnClickLevel(7);
    host.advanceSeconds(1.2);
    EXPECT_EQ(textOf(dialog.txInfoMessage), "Coming\nSoon!");
    EXPECT_FALSE(dialog.tPlayBtn->activeSelf());
    EXPECT_FALSE(dialog.txLevelStatus->activeSelf());
    ui().OnClickMenuClose();
    host.advanceSeconds(1.2);
  }
  LevelUtils::SetTextProvider(std::move(shipped));
}

TEST_F(MenuTest, NoLivesOpensTheNoLifeDialogAndTheMarketStacksOverIt) {
  returning();
  profile().UpdatePlayerLife(PlayerLife{0, nowMs()});
  profile().SetInventory(PlayerInventory(11, 3));
  open();
  ASSERT_TRUE(tapMarker(1));
  EXPECT_EQ(stack(), Names{"MenuNoLife"});
  ASSERT_TRUE(tap("BtnBuyLife"));
  EXPECT_EQ(stack(), (Names{"MenuNoLife", "MenuMarket"})) << "11 coins buy no lives";
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 0);
  EXPECT_FALSE(ui().tNoLife->activeSelf()) << "the market hides the dialog under it";
  ASSERT_TRUE(tap("BtnClose"));
  EXPECT_EQ(stack(), Names{"MenuNoLife"});
  EXPECT_TRUE(ui().tNoLife->activeSelf());
  ASSERT_TRUE(tap("BtnClose"));
  EXPECT_TRUE(stack().empty());
  EXPECT_FALSE(ui().imgBlurBg->activeSelf()) << "the blur goes with the last dialog";
}

TEST_F(MenuTest, TwelveCoinsBuyAFullSetOfLivesFromTheMenu) {
  returning();
  profile().UpdatePlayerLife(PlayerLife{0, nowMs()});
  profile().SetInventory(PlayerInventory(12, 3));
  open();
  ASSERT_TRUE(tapMarker(1));
  ASSERT_TRUE(tap("BtnBuyLife"));
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 5);
  EXPECT_EQ(profile().GetInventory().coins, 0);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(textOf(ui().roadMapMenuUiHelper->txtCoins), "0");
  EXPECT_NE(shared().lifeGainAnimation->CurrentState(), LifeGainSequence::STATE_IDLE)
      << "the hearts fly to the top bar";
}

TEST_F(MenuTest, AWatchedVideoBringsTheNextLifeTenMinutesCloser) {
  returning();
  constexpr int64_t kMinute = 60 * 1000;
  const int64_t started = nowMs() - 5 * kMinute;  // 25 minutes still to go
  profile().UpdatePlayerLife(PlayerLife{0, started});
  open();
  ASSERT_TRUE(tapMarker(1));
  ASSERT_EQ(stack(), Names{"MenuNoLife"});
  ASSERT_TRUE(tap("BtnWatchVideo"));
  // The ads service answers through the device's event queue.
  for (int frame = 0; frame < 60 * 10; ++frame) {
    engine::PlatformServices::shared().pump(1.0 / 60);
    host.advanceFrames(1);
  }
  EXPECT_EQ(profile().GetPlayerLife().lastLifeConsumptionDate, started - 10 * kMinute)
      << "15 minutes to go";
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 0);
  EXPECT_EQ(stack(), Names{"MenuNoLife"});
}

TEST_F(MenuTest, TheMenuPlaysItsOwnMusicAtTheStoredVolume) {
  returning();
  PlayerSettings quiet = profile().GetPlayerSettings();
  quiet.musicVolume = 0;
  profile().SetPlayerSettings(quiet);
  open();
  engine::AudioSource* music = shared().ambienceHelper->music();
  ASSERT_NE(music, nullptr);
  EXPECT_NE(music->clipPath().find("MusicMenu0"), std::string::npos) << music->clipPath();
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(music->volume(), 0.0f);
  ASSERT_TRUE(tap("BtnSettings"));
  auto corners =
      host.runtime().ui().screenCorners(*ui().settingsDialog->tglMusicVolume->button()->node());
  ASSERT_TRUE(corners);
  host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  EXPECT_EQ(profile().GetPlayerSettings().musicVolume, 1.0f);
  EXPECT_GT(music->volume(), 0.0f);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(MenuTest, HoldingBackClosesOneDialogPerFrame) {
  returning();
  profile().UpdatePlayerLife(PlayerLife{0, nowMs()});
  profile().SetInventory(PlayerInventory(0, 3));
  open();
  ASSERT_TRUE(tapMarker(1));
  ASSERT_TRUE(tap("BtnBuyLife"));
  ASSERT_EQ(stack(), (Names{"MenuNoLife", "MenuMarket"}));
  shared().backKeyHeld = true;
  host.advanceFrames(1);
  EXPECT_EQ(stack(), Names{"MenuNoLife"});
  host.advanceFrames(1);
  EXPECT_TRUE(stack().empty());
  host.advanceFrames(1);
  shared().backKeyHeld = false;
  EXPECT_EQ(shared().GetCurrentState(), MenuSharedData::STATE_IDLE_ROADMAP);
}

TEST_F(MenuTest, ATapOnTheDimmedBackgroundClosesTheTopDialog) {
  returning();
  open();
  ASSERT_TRUE(tap("BtnSettings"));
  EXPECT_EQ(stack(), Names{"MenuSettings"});
  tapBeside();
  EXPECT_TRUE(stack().empty());
}

TEST_F(MenuTest, TheMarketWithoutANetworkIsAMessage) {
  returning();
  open();
  engine::PlatformServices::shared().reachability().setStatus(
      engine::Reachability::Status::NotReachable);
  ASSERT_TRUE(tap("BtnMarket"));
  EXPECT_EQ(stack(), Names{"MessageDialog"});
  EXPECT_FALSE(ui().tMarket->activeSelf());
  ASSERT_TRUE(tap("BtnPositive"));
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(textOf(ui().roadMapMenuUiHelper->txtCoins), "50");
}

TEST_F(MenuTest, SettingsStoreSoundAndPowerSavingAtOnce) {
  returning();
  open();
  ASSERT_TRUE(tap("BtnSettings"));
  SettingsDialog& settings = *ui().settingsDialog;
  auto press = [&](SettingsSwitch& toggle) {
    auto corners = host.runtime().ui().screenCorners(*toggle.button()->node());
    ASSERT_TRUE(corners);
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  };
  press(*settings.tglSfxVolume);
  EXPECT_EQ(profile().GetPlayerSettings().sfxVolume, 0.0f);
  EXPECT_EQ(host.runtime().audio().masterVolume(), 0.0f) << "sound off silences the music too";
  press(*settings.tglPowerSaver);
  EXPECT_EQ(profile().GetPlayerSettings().powerSaveMode, 1);
  EXPECT_EQ(host.runtime().clock().targetFrameRate(), 30);
  press(*settings.tglPowerSaver);
  EXPECT_EQ(profile().GetPlayerSettings().powerSaveMode, 0);
  EXPECT_EQ(host.runtime().clock().targetFrameRate(), 60);
}

TEST_F(MenuTest, TheLegalAndStoreLinksOpenTheGamesAddresses) {
  returning();
  open();
  ASSERT_TRUE(tap("BtnSettings"));
  const auto& opened = engine::PlatformServices::shared().urls().opened();
  const size_t before = opened.size();
  ASSERT_TRUE(tap("PrivacyPolicy"));
  ASSERT_TRUE(tap("TermsOfService"));
  ASSERT_TRUE(tap("BtnAboutUs"));
  ASSERT_EQ(opened.size(), before + 3);
  EXPECT_EQ(opened[before], XConst::POLICY_URL);
  EXPECT_EQ(opened[before + 1], XConst::TERMS_URL);
  EXPECT_EQ(opened[before + 2], XConst::URL_WEB_DEVELOPER_PAGE);
}

TEST_F(MenuTest, PowerSavingFromAnEarlierRunPacesTheMenu) {
  returning();
  PlayerSettings saving = profile().GetPlayerSettings();
  saving.powerSaveMode = 1;
  profile().SetPlayerSettings(saving);
  open();
  EXPECT_EQ(host.runtime().clock().targetFrameRate(), 30);
}

TEST_F(MenuTest, PlayInTheLevelInfoFadesIntoTheLevel) {
  returning();
  open();
  ASSERT_TRUE(tapMarker(1));
  ASSERT_TRUE(tap("BtnPlay"));
  host.advanceSeconds(1);
  EXPECT_EQ(scenes->current(), XConst::SCENE_GAMEPLAY);
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 0);
}

}  // namespace
}  // namespace tarsel::test
