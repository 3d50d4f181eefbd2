/*
 * AdController and AdPlacements run against a simulated ad provider whose loads and showings move
 * on only as the fixture pumps platform events. The interstitial countdown is stored through
 * FileController and the tutorial and purchase state in the player profile, so tests set up a
 * situation by writing those, trigger a placement, and pump. Results are read from the provider's
 * counters, the stored countdown and a listener that logs its callbacks in order.
 */
#include "game/Monetize/AdController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../profile/ProfileTestSupport.h"
#include "engine/platform/AdsProvider.h"
#include "engine/platform/PlatformEvents.h"
#include "game/Monetize/AdPlacements.h"
#include "game/Monetize/AdProviderResultListener.h"
#include "game/Monetize/XBannerAd.h"
#include "game/Monetize/XInterstitialAd.h"
#include "game/kit/FileController.h"

namespace tarsel {
namespace {

const char* typeName(AdType type) {
  // There is no default label, so a compiler can warn when an enumerator is added; NATIVE leaves
  // the switch and takes the final return.
  switch (type) {
    case AdType::REWARDED:
      return "rewarded";
    case AdType::INTERSTITIAL:
      return "interstitial";
    case AdType::BANNER:
      return "banner";
    case AdType::NATIVE:
      break;
  }
  return "native";
}

// Keeps the callbacks as text in order of arrival, so one comparison checks order, number and ad
// type together. The quotes make an empty message visible as ''.
struct RecordingListener : AdProviderResultListener {
  void OnAdLoadFailed(const std::string& message, AdType type) override {
    calls.push_back(std::string("failed '") + message + "' " + typeName(type));
  }
  void OnAdLoaded(AdType type) override {
    calls.push_back(std::string("loaded ") + typeName(type));
  }
  void OnAdRewarded(AdType type) override {
    calls.push_back(std::string("rewarded ") + typeName(type));
  }
  void OnAdClosed(AdType type) override {
    calls.push_back(std::string("closed ") + typeName(type));
  }
  std::vector<std::string> calls;
};

class AdControllerTest : public testing::ProfileDirectoryTest {
 protected:
  // Real seconds in 0.1 s frames; ads load in 0.5 s and play 3 s
  // (interstitial) or 5 s (rewarded) unless a presenter holds them.
  void run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, as products like seconds * 10
    // may land just below a whole number: run(0.1) gives 1.5, cut to 1 frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame)
      events.pump(0.1);
    // Summed 0.1 s frames can end a hair short of a due time; this tiny pump carries the clock
    // past it.
    events.pump(1e-6);
  }
  static int countdown() { return XInterstitialAd::ReadInterval(); }
  // Tells a countdown that was never written from one that holds a number.
  static bool countdownStored() {
    return FileController::ReadText(XInterstitialAd::KEY_INTERSTITIAL_INTERVAL).has_value();
  }
  void finishTutorial() {
    profile().SetCurrentLevelIndex(PlayerController::END_OF_TUTORIAL_LEVEL + 1);
  }
  PlayerController& profile() { return PlayerController::GetInstance(); }

  // The order of these members matters: each is built from ones declared above it, and destruction
  // runs in reverse, so the controller goes before the provider it uses.
  engine::PlatformEvents events;
  engine::AdsProvider::Options options;
  engine::AdsProvider ads{events, options};
  AdController controller{ads, AdSettings{}};
  AdPlacements placements{controller, profile()};
  RecordingListener listener;
};

TEST_F(AdControllerTest, InterstitialComesOnEveryThirdCallFromAFreshProfile) {
  controller.ShowInterstitial();
  EXPECT_EQ(countdown(), -1) << "due but not loaded: requested, shown on arrival";
  EXPECT_TRUE(ads.isLoading(engine::AdFormat::Interstitial));
  // Loading takes 0.5 s and playing 3 s, so 4 s is enough for an ad to arrive, play and close
  // before the next call.
  run(4);
  std::vector<int> stored = {countdown()};
  std::vector<int> shows = {ads.showCount(engine::AdFormat::Interstitial)};
  for (int call = 2; call <= 7; ++call) {
    controller.ShowInterstitial();
    run(4);
    stored.push_back(countdown());
    shows.push_back(ads.showCount(engine::AdFormat::Interstitial));
  }
  // A show sets the countdown to 3, and calls at 3 and 2 just lower it. The call that finds 1
  // shows the ad and starts over, so calls 1, 4 and 7 raise the show count.
  EXPECT_EQ(stored, (std::vector<int>{3, 2, 1, 3, 2, 1, 3}));
  EXPECT_EQ(shows, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(AdControllerTest, LevelStartPreloadsOnlyWhenTheNextCallWillShow) {
  // At 3, two more calls only count down to 1 and the third one shows, so preloading now would be
  // too early.
  FileController::Write(XInterstitialAd::KEY_INTERSTITIAL_INTERVAL, 3);
  controller.LoadInterstitial();
  EXPECT_EQ(ads.requestCount(engine::AdFormat::Interstitial), 0);
  controller.ShowInterstitial();
  controller.ShowInterstitial();
  EXPECT_EQ(countdown(), 1);
  EXPECT_EQ(ads.showCount(engine::AdFormat::Interstitial), 0);
  controller.LoadInterstitial();
  EXPECT_EQ(ads.requestCount(engine::AdFormat::Interstitial), 1);
  // The load needs 0.5 s. The ad then waits, because a preload alone does not show it.
  run(1);
  ASSERT_TRUE(ads.isLoaded(engine::AdFormat::Interstitial));
  controller.ShowInterstitial();
  EXPECT_EQ(ads.showCount(engine::AdFormat::Interstitial), 1) << "a preloaded ad shows at once";
  EXPECT_EQ(countdown(), 3);
}

TEST_F(AdControllerTest, PlacementsFollowTutorialAndPurchaseRules) {
  struct Case {
    const char* name;
    bool tutorialFinished;
    bool purchased;
    bool bannerAtStart;
    bool interstitialAfterFail;
    bool interstitialAfterSuccess;
  };
  // During the tutorial nothing appears. A purchase removes the banner and the interstitial after
  // a failure, but not the one after a success.
  const Case cases[] = {
      {"in the tutorial", false, false, false, false, false},
      {"buyer", true, true, false, false, true},
      {"everyone else", true, false, true, true, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh profile per case.
    PlayerController::ResetForDataDirectory((dir_ / std::to_string(index++)).string());
    if (c.tutorialFinished) finishTutorial();
    profile().SetPlayerPurchased(c.purchased);
    // The provider is shared by the cases and its counters keep growing, so the check below uses
    // the difference.
    const int bannerRequests = ads.requestCount(engine::AdFormat::Banner);

    placements.OnLevelEnterFinished();
    run(1);
    EXPECT_EQ(ads.bannerVisible(), c.bannerAtStart);
    EXPECT_EQ(ads.requestCount(engine::AdFormat::Banner) - bannerRequests, c.bannerAtStart ? 1 : 0);

    placements.OnLevelFailed();
    EXPECT_EQ(countdownStored(), c.interstitialAfterFail) << "the countdown moves only when shown";
    // Starting from 2 makes a single call visible without a show falling due: the value drops to 1
    // if the placement asks for an ad and stays 2 if it does not.
    FileController::Write(XInterstitialAd::KEY_INTERSTITIAL_INTERVAL, 2);
    placements.OnLevelSuccessDialogOpened();
    EXPECT_EQ(countdown(), c.interstitialAfterSuccess ? 1 : 2);

    placements.OnLevelSceneDestroyed();
    EXPECT_FALSE(ads.bannerLoaded());
    run(4);
  }
}

TEST_F(AdControllerTest, LeavingALevelDestroysTheBannerAndTheNextStartAsksAgain) {
  finishTutorial();
  controller.SetBannerListener(&listener);
  placements.OnLevelEnterFinished();
  run(1);
  EXPECT_TRUE(controller.Banner().IsAdLoaded());
  placements.OnLevelEnterFinished();  // a loaded banner is not asked for again
  placements.OnLevelSceneDestroyed();
  EXPECT_FALSE(controller.Banner().HasView());
  placements.OnLevelEnterFinished();
  run(1);
  EXPECT_TRUE(ads.bannerVisible());
  // Three level starts make two requests: the second start found the banner still loaded, the
  // third came after it was destroyed.
  EXPECT_EQ(ads.requestCount(engine::AdFormat::Banner), 2);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded banner", "loaded banner"}));
}

TEST_F(AdControllerTest, RewardArrivesOnlyWhenTheVideoWasWatchedToItsEnd) {
  controller.SetListener(&listener);
  // A presenter that does nothing holds the video open until closeShowing, so the test decides how
  // long it is watched.
  ads.setPresenter([](const engine::AdsProvider::Showing&) {});
  placements.OnWatchVideo();  // nothing loaded: loads, then shows on arrival
  run(1);
  ASSERT_NE(ads.showing(), nullptr);
  run(2);
  ads.closeShowing();  // the player gives up after 2 of 5 seconds
  run(1);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded rewarded", "closed rewarded"}));

  listener.calls.clear();
  controller.ShowRewarded();
  // 7 s covers the 0.5 s load and the full 5 s of video. The log then ends with the reward:
  // closing a fully watched video adds no separate "closed" entry.
  run(7);
  ads.closeShowing();
  run(0.1);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded rewarded", "rewarded rewarded"}));
}

TEST_F(AdControllerTest, FailedLoadsReachTheListenerWithAnEmptyMessage) {
  engine::AdsProvider::Options failing;
  failing.failLoads = true;
  // This provider shares the fixture's events, so run() drives it too.
  engine::AdsProvider noFill(events, failing);
  AdController failingController(noFill, AdSettings{});
  // Rewarded and interstitial results go to one listener and banner results to another, so the
  // recorder is registered twice to hear all three.
  failingController.SetListener(&listener);
  failingController.SetBannerListener(&listener);
  failingController.ShowRewarded();
  failingController.ShowInterstitial();
  failingController.ShowBanner();
  run(1);
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"failed '' rewarded", "failed '' interstitial",
                                      "failed '' banner"}));
  EXPECT_FALSE(failingController.Banner().IsAdLoaded());
  EXPECT_EQ(noFill.showCount(engine::AdFormat::Rewarded), 0);

  failingController.ClearListener(&listener);
  failingController.ShowRewarded();
  run(1);
  EXPECT_EQ(listener.calls.size(), 3u) << "a cleared listener hears nothing";
}

TEST_F(AdControllerTest, StartMarksConsentAndUsesTheConfiguredIds) {
  // Names without a value give nullptr, which leaves the default id in place, as the interstitial
  // check below shows.
  auto env = [](const char* name) -> const char* {
    if (std::string(name) == "TARSEL_ADS_APP_ID") return "app-from-env";
    if (std::string(name) == "TARSEL_AD_UNIT_BANNER") return "banner-from-env";
    return nullptr;
  };
  engine::AdsProvider other(events);
  // Constructing the controller is enough: the application id and the consent entries reach the
  // provider without a further call.
  AdController configured(other, AdSettings::FromEnvironment(env));
  EXPECT_EQ(other.applicationId(), "app-from-env");
  EXPECT_EQ(configured.GetAppId(), "app-from-env");
  EXPECT_EQ(configured.Banner().GetAdUnitId(), "banner-from-env");
  EXPECT_EQ(configured.Interstitial().GetAdUnitId(), AdSettings{}.interstitialUnitId);
  EXPECT_EQ(other.consent(AdController::CONSENT_NETWORK_A, "consent"), "true");
  EXPECT_EQ(other.consent(AdController::CONSENT_NETWORK_B, "consent"), "true");
  EXPECT_EQ(other.consent(AdController::CONSENT_NETWORK_C, "consent_required"), "true");
  EXPECT_EQ(other.consent(AdController::CONSENT_NETWORK_C, "consent_string"), "1");
}

}  // namespace
}  // namespace tarsel
