/*
 * Exercises the ad provider's life cycle of load, show, reward and close on simulated time.
 * Nothing completes by itself: run() pumps the shared event queue, and the provider's callbacks
 * append lines to one log, whose order the tests compare. Requests also depend on the network
 * status object, which a test can switch to unreachable. Events must be set before the first load,
 * or the log would miss its outcome.
 */
#include "engine/platform/AdsProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Reachability.h"

namespace engine {
namespace {

// Members are built in declaration order, so the event queue, network and options exist before the
// provider that is constructed from them.
class AdsProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
      // Each callback captures its own copy of the name, because this local is gone by the time
      // the callbacks run.
      const std::string name = adFormatName(format);
      AdsProvider::Events e;
      e.loaded = [this, name] { log.push_back(name + " loaded"); };
      e.loadFailed = [this, name](const std::string& m) { log.push_back(name + " failed " + m); };
      e.opened = [this, name] { log.push_back(name + " opened"); };
      e.rewarded = [this, name] { log.push_back(name + " rewarded"); };
      e.closed = [this, name] { log.push_back(name + " closed"); };
      ads.setEvents(format, e);
    }
    ads.initialize("app-id");
  }
  // Pumps `seconds` of real time in 0.1 s frames (and a hair more, so sums
  // of 0.1 that fall just short still reach what is due then).
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count instead of cutting down: 0.5 s gives 5 frames
    // and 5.2 s gives 52.
    for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame)
      events.pump(0.1);
    events.pump(1e-6);
  }

  PlatformEvents events;
  Reachability network;
  AdsProvider::Options options;  // 0.5 s loads, 5 s rewarded, 3 s interstitial
  AdsProvider ads{events, options, &network};
  std::vector<std::string> log;
};

TEST_F(AdsProviderTest, RewardedWatchedToItsEndPaysThenCloses) {
  ads.load(AdFormat::Rewarded, "unit-r");
  EXPECT_TRUE(ads.isLoading(AdFormat::Rewarded));
  run(0.5);
  ASSERT_TRUE(ads.isLoaded(AdFormat::Rewarded));
  ASSERT_TRUE(ads.show(AdFormat::Rewarded));
  EXPECT_FALSE(ads.isLoaded(AdFormat::Rewarded)) << "showing uses the ad up";
  EXPECT_FALSE(ads.show(AdFormat::Rewarded));
  // The extra 0.2 s carries the clock past the 5 s video. No presenter is set here, so the ad also
  // closes by itself after paying.
  run(5.2);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"rewarded loaded", "rewarded opened",
                                           "rewarded rewarded", "rewarded closed"}));
}

TEST_F(AdsProviderTest, PresenterKeepsTheAdUpAndAnEarlyCloseGrantsNothing) {
  std::vector<AdFormat> presented;
  ads.setPresenter([&](const AdsProvider::Showing& s) { presented.push_back(s.format); });
  ads.load(AdFormat::Rewarded, "unit-r");
  run(0.5);
  ASSERT_TRUE(ads.show(AdFormat::Rewarded));
  run(4.0);
  // Time is counted in frames of 0.1 s, so the tolerance allows for one frame and a little more.
  EXPECT_NEAR(ads.watchedSeconds(), 4.0, 0.11);
  // Closing at about 4 s of 5 comes before the reward is earned, so the log must go from opened to
  // closed directly.
  ads.closeShowing();
  run(3.0);  // past the video's end: the pending end must not pay any more
  EXPECT_EQ(presented, std::vector<AdFormat>{AdFormat::Rewarded});
  EXPECT_EQ(log,
            (std::vector<std::string>{"rewarded loaded", "rewarded opened", "rewarded closed"}));

  // Watched to the end, the presenter's close comes after the reward.
  log.clear();
  ads.load(AdFormat::Rewarded, "unit-r");
  run(0.5);
  ASSERT_TRUE(ads.show(AdFormat::Rewarded));
  run(6.0);
  ASSERT_NE(ads.showing(), nullptr) << "with a presenter the player closes the ad";
  EXPECT_TRUE(ads.showing()->rewardEarned);
  ads.closeShowing();
  // One more short pump lets the close reach the log before it is compared.
  run(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"rewarded loaded", "rewarded opened",
                                           "rewarded rewarded", "rewarded closed"}));
}

TEST_F(AdsProviderTest, FailedRequestsNameTheirCause) {
  struct Case {
    const char* name;
    bool failLoads;
    bool offline;
    const char* expected;
  };
  for (const Case& c : {Case{"no fill", true, false, "interstitial failed No fill"},
                        Case{"offline", false, true, "interstitial failed Network error"}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    AdsProvider::Options failing;
    failing.failLoads = c.failLoads;
    // A separate provider per case takes its own failure option but shares the fixture's event
    // queue, so run() drives it too. Its callbacks write to the same log.
    AdsProvider local(events, failing, &network);
    local.initialize("app-id");
    AdsProvider::Events e;
    e.loaded = [&] { log.push_back("loaded"); };
    e.loadFailed = [&](const std::string& m) { log.push_back("interstitial failed " + m); };
    local.setEvents(AdFormat::Interstitial, e);
    // The status is set in both cases, since the network object outlives the loop pass and would
    // otherwise carry over.
    network.setStatus(c.offline ? Reachability::Status::NotReachable
                                : Reachability::Status::ViaLocalArea);
    local.load(AdFormat::Interstitial, "unit-i");
    run(0.5);
    EXPECT_EQ(log, std::vector<std::string>{c.expected});
    EXPECT_FALSE(local.isLoaded(AdFormat::Interstitial));
    EXPECT_FALSE(local.isLoading(AdFormat::Interstitial)) << "a failed request can be retried";
  }
}

TEST_F(AdsProviderTest, BannerShowsWhenLoadedAndDestroyForgetsARequestOnItsWay) {
  ads.loadBanner("unit-b");
  run(0.5);
  EXPECT_TRUE(ads.bannerVisible());
  ads.setBannerHidden(true);
  EXPECT_FALSE(ads.bannerVisible());
  ads.destroyBanner();
  EXPECT_FALSE(ads.bannerLoaded());

  ads.loadBanner("unit-b");
  // Stops at 0.2 s, before the 0.5 s load is due, so the destroy meets a request still pending.
  // The next run passes the due time and must add no second "banner loaded".
  run(0.2);
  ads.destroyBanner();
  run(1.0);
  EXPECT_FALSE(ads.bannerLoaded());
  EXPECT_EQ(log, std::vector<std::string>{"banner loaded"});
  // The dropped request still counts, as the counter follows requests made and not ads received.
  EXPECT_EQ(ads.requestCount(AdFormat::Banner), 2);
}

}  // namespace
}  // namespace engine
