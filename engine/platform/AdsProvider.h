#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/PlatformEnvironment.h"

namespace engine {

class PlatformEvents;
class Reachability;

enum class AdFormat { Rewarded, Interstitial, Banner };
const char* adFormatName(AdFormat format);

// The mobile ads service, played locally. It behaves like the real one as
// far as the game can tell: requests take a moment and answer through the
// main-loop queue, a full-screen ad is used up by showing it, a rewarded
// video pays only when watched to its end, and nothing loads without a
// network.
//
// Showing a full-screen ad opens it; a presenter (the interface installs
// one) draws it with a close button and calls closeShowing() when the player
// presses it. Without a presenter the ad plays to its end and closes itself,
// so headless runs never hang on an ad.
class AdsProvider {
 public:
  struct Options {
    // Seconds from a request to its answer.
    double loadSeconds = 0.5;
    // Seconds a full-screen ad plays; a rewarded video must run this long.
    double rewardedSeconds = 5;
    double interstitialSeconds = 3;
    // Every request fails with "No fill". TARSEL_ADS_FAIL=1.
    bool failLoads = false;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  // Everything optional; called from the main-loop queue only.
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> loadFailed;
    std::function<void()> opened;
    // Rewarded videos only: the video ran to its end.
    std::function<void()> rewarded;
    std::function<void()> closed;
  };

  // The full-screen ad on screen, as a presenter sees it.
  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double lengthSeconds = 0;
    // Queue time when it opened (PlatformEvents::now()).
    double openedAt = 0;
    // The video ran to its end (rewarded only).
    bool rewardEarned = false;
  };
  using Presenter = std::function<void(const Showing&)>;

  explicit AdsProvider(PlatformEvents& events);
  AdsProvider(PlatformEvents& events, Options options, const Reachability* network = nullptr);

  // Requests before initialisation fail with "not initialised".
  void initialize(std::string applicationId);
  bool initialized() const { return initialized_; }
  const std::string& applicationId() const { return applicationId_; }

  // Consent values handed to the mediated networks, by network and key.
  void setConsent(const std::string& network, const std::string& key, const std::string& value);
  std::optional<std::string> consent(const std::string& network, const std::string& key) const;

  // Replaces the callbacks of one format.
  void setEvents(AdFormat format, Events events);

  // Full-screen formats (rewarded, interstitial). A request while one of the
  // same format is loading or loaded is ignored.
  void load(AdFormat format, const std::string& adUnitId);
  bool isLoading(AdFormat format) const;
  bool isLoaded(AdFormat format) const;
  // Opens the loaded ad and uses it up; false when none is loaded or another
  // ad is on screen.
  bool show(AdFormat format);
  // The ad on screen, or null.
  const Showing* showing() const { return showing_ ? &*showing_ : nullptr; }
  // Seconds the ad on screen has played (0 when none).
  double watchedSeconds() const;
  // The player closes the ad; a rewarded video closed before its end pays
  // nothing.
  void closeShowing();
  void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // Banner: loads into a bottom view and shows itself when it arrives.
  void loadBanner(const std::string& adUnitId);
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerVisible() const { return bannerLoaded_ && !bannerHidden_; }
  void setBannerHidden(bool hidden) { bannerHidden_ = hidden; }
  // Drops the view and forgets any request still on its way.
  void destroyBanner();

  // Requests made so far per format (what an ads dashboard would count).
  int requestCount(AdFormat format) const { return slot(format).requests; }
  int showCount(AdFormat format) const { return slot(format).shows; }

 private:
  struct Slot {
    Events events;
    std::string adUnitId;
    bool loading = false;
    bool loaded = false;
    // Bumped when a pending answer must be forgotten.
    uint64_t generation = 0;
    int requests = 0;
    int shows = 0;
  };
  Slot& slot(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
  const Slot& slot(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
  void request(AdFormat format, const std::string& adUnitId);
  void post(AdFormat format, std::function<void(const Events&)> call);
  void finishShowing(uint64_t showingId);

  PlatformEvents& events_;
  Options options_;
  const Reachability* network_;
  bool initialized_ = false;
  std::string applicationId_;
  std::map<std::pair<std::string, std::string>, std::string> consent_;
  std::array<Slot, 3> slots_;
  std::optional<Showing> showing_;
  uint64_t showingId_ = 0;
  Presenter presenter_;
  bool bannerLoaded_ = false;
  bool bannerHidden_ = false;
};

}  // namespace engine
