/*
 * Checks the placeholder screen and banner strip that stand in for real ads. Loading and showing
 * go through a local AdsProvider whose answers arrive as the event queue is pumped; the screen
 * presents the ad, and the player's close click ends it. The fixture logs the rewarded and closed
 * callbacks in order, so the tests can compare whole event histories.
 */
#include "game/Monetize/AdPlaceholderScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdsProvider.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Monetize/AdBannerStrip.h"

namespace tarsel {
namespace {

// The placeholder screens on a bare scene over a local ads service.
class AdPlaceholderTest : public ::testing::Test {
 protected:
  AdPlaceholderTest() {
    engine::AdsProvider::Events log;
    log.rewarded = [this] { events.push_back("rewarded"); };
    log.closed = [this] { events.push_back("closed"); };
    ads.setEvents(engine::AdFormat::Rewarded, log);
    ads.setEvents(engine::AdFormat::Interstitial, log);
    ads.initialize("app");
    screen = AdPlaceholderScreen::Attach(scene, ads);
    banner = screen->node()->getComponent<AdBannerStrip>();
  }
  // Members are destroyed in reverse order, so `ads` and `queue` would go before `scene`. Clearing
  // the scene first removes the screen while the provider it was attached to still exists.
  ~AdPlaceholderTest() override { scene.clear(); }

  // Frames of 0.1 s.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number doesn't
    // lose a frame: 5.5 s gives 55 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      // Platform events are delivered before the update, so the components see them in the same
      // frame.
      queue.pump(0.1);
      scene.startPending();
      scene.update();
    }
  }
  void Show(engine::AdFormat format) {
    ads.load(format, "unit");
    Run(0.6);
    // A failed ASSERT leaves just this helper; the calling test carries on.
    ASSERT_TRUE(ads.show(format));
    Run(0.1);
  }

  engine::Scene scene{"ScGame"};
  engine::PlatformEvents queue;
  engine::AdsProvider ads{queue};
  AdPlaceholderScreen* screen = nullptr;
  AdBannerStrip* banner = nullptr;
  std::vector<std::string> events;
};

TEST_F(AdPlaceholderTest, FullScreenAdWaitsForTheCloseButtonAndCountsDown) {
  Show(engine::AdFormat::Interstitial);
  ASSERT_TRUE(screen->IsShown());
  EXPECT_EQ(screen->txtTitle->text, AdPlaceholderScreen::TITLE_INTERSTITIAL);
  EXPECT_EQ(screen->txtCountdown->text, "Ad ends in 3 s");
  Run(5);
  // Played out, but it stays until the player closes it.
  EXPECT_TRUE(screen->IsShown());
  EXPECT_EQ(screen->txtNote->text, AdPlaceholderScreen::NOTE_DONE);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(screen->btnClose->click());
  Run(0.1);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(AdPlaceholderTest, RewardedVideoClosedEarlyEarnsNothing) {
  Show(engine::AdFormat::Rewarded);
  EXPECT_EQ(screen->txtNote->text, AdPlaceholderScreen::NOTE_REWARD_PENDING);
  Run(2);
  screen->btnClose->click();
  // Runs past the full length of the video, so a reward that merely came late would be caught as
  // well.
  Run(5);
  EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "no reward after an early close";

  Show(engine::AdFormat::Rewarded);
  Run(5.5);
  EXPECT_EQ(screen->txtNote->text, AdPlaceholderScreen::NOTE_REWARD_EARNED);
  screen->btnClose->click();
  Run(0.1);
  // The first "closed" is from the early close above; the log isn't emptied between the two ads.
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "rewarded", "closed"}));
}

TEST_F(AdPlaceholderTest, BannerStripFollowsTheLoadedBanner) {
  Run(0.1);
  EXPECT_FALSE(banner->IsShown());
  ads.loadBanner("unit");
  Run(0.6);
  EXPECT_TRUE(banner->IsShown());
  ads.setBannerHidden(true);
  Run(0.1);
  EXPECT_FALSE(banner->IsShown());
  // Unhidden again before the banner is destroyed, so that the strip can't be absent merely
  // because it is hidden.
  ads.setBannerHidden(false);
  ads.destroyBanner();
  Run(0.1);
  EXPECT_FALSE(banner->IsShown());
}

TEST_F(AdPlaceholderTest, GoingAwayHandsTheAdsBackToPlayingThemselves) {
  // Leaves `screen` and `banner` dangling, so from here on the test pumps the queue and runs no
  // scene frames.
  scene.clear();
  ads.load(engine::AdFormat::Interstitial, "unit");
  queue.pump(0.6);
  ASSERT_TRUE(ads.show(engine::AdFormat::Interstitial));
  // 40 pumps of 0.1 s make 4 s, longer than the 3 s that the interstitial counts down.
  for (int i = 0; i < 40; ++i)
    queue.pump(0.1);
  EXPECT_EQ(ads.showing(), nullptr) << "no presenter left: the ad closed itself";
}

}  // namespace
}  // namespace tarsel
