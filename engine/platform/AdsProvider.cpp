/*
 * Simulates ad loading and full-screen showings with delayed calls on the event queue. A request
 * marks its format's slot as loading and posts an answer, which picks success or a failure and
 * runs the matching callback. Showing an ad spends the loaded slot, fills showing_ and posts the
 * ad's end. Each slot's generation and showingId_ let a delayed call notice that it is out of date
 * and do nothing. Queued calls hold a plain pointer to the provider, so it must outlive them.
 */
#include "engine/platform/AdsProvider.h"

#include <algorithm>
#include <utility>

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Reachability.h"

namespace engine {

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Banner:
      break;
  }
  return "banner";
}

AdsProvider::Options AdsProvider::Options::fromEnvironment(const PlatformEnvironment& env) {
  Options options;
  options.failLoads = environmentFlag(env, "TARSEL_ADS_FAIL", false);
  return options;
}

AdsProvider::AdsProvider(PlatformEvents& events) : AdsProvider(events, Options{}) {}

AdsProvider::AdsProvider(PlatformEvents& events, Options options, const Reachability* network)
    : events_(events), options_(options), network_(network) {}

void AdsProvider::initialize(std::string applicationId) {
  applicationId_ = std::move(applicationId);
  initialized_ = true;
}

void AdsProvider::setConsent(const std::string& network, const std::string& key,
                             const std::string& value) {
  consent_[{network, key}] = value;
}

std::optional<std::string> AdsProvider::consent(const std::string& network,
                                                const std::string& key) const {
  auto it = consent_.find({network, key});
  if (it == consent_.end()) return std::nullopt;
  return it->second;
}

void AdsProvider::setEvents(AdFormat format, Events events) {
  slot(format).events = std::move(events);
}

void AdsProvider::post(AdFormat format, std::function<void(const Events&)> call) {
  // The callbacks are looked up when delivered, so listeners set after the
  // request still hear its answer.
  events_.post([this, format, call = std::move(call)] { call(slot(format).events); });
}

void AdsProvider::request(AdFormat format, const std::string& adUnitId) {
  Slot& s = slot(format);
  s.adUnitId = adUnitId;
  s.loading = true;
  ++s.requests;
  const uint64_t generation = ++s.generation;
  // An uninitialised provider answers without delay but still through the queue. The flag is read
  // again on delivery, so an initialize() call in between lets the request go ahead.
  const double delay = initialized_ ? options_.loadSeconds : 0;
  events_.post(
      [this, format, generation] {
        Slot& answered = slot(format);
        // destroyBanner() moves the number on, so an answer still on its way is dropped even when
        // a new banner request has begun since.
        if (answered.generation != generation) return;
        // Cleared before the callbacks run, so a loadFailed listener can call load() again at
        // once.
        answered.loading = false;
        std::string failure;
        // The first reason that applies is the one reported, so a missing initialisation hides a
        // network failure.
        if (!initialized_) {
          failure = "Ads not initialised";
        } else if (network_ && !network_->reachable()) {
          failure = "Network error";
        } else if (options_.failLoads) {
          failure = "No fill";
        } else if (answered.adUnitId.empty()) {
          failure = "Invalid ad unit id";
        }
        if (failure.empty()) {
          // Set before the callback, so a loaded listener can call show() directly.
          answered.loaded = true;
          if (format == AdFormat::Banner) bannerLoaded_ = true;
          if (answered.events.loaded) answered.events.loaded();
        } else {
          if (format == AdFormat::Banner) bannerLoaded_ = false;
          if (answered.events.loadFailed) answered.events.loadFailed(failure);
        }
      },
      delay);
}

void AdsProvider::load(AdFormat format, const std::string& adUnitId) {
  if (format == AdFormat::Banner) {
    loadBanner(adUnitId);
    return;
  }
  const Slot& s = slot(format);
  if (s.loading || s.loaded) return;
  request(format, adUnitId);
}

bool AdsProvider::isLoading(AdFormat format) const {
  return slot(format).loading;
}
bool AdsProvider::isLoaded(AdFormat format) const {
  return slot(format).loaded;
}

bool AdsProvider::show(AdFormat format) {
  if (format == AdFormat::Banner) return false;
  Slot& s = slot(format);
  if (showing_ || !s.loaded) return false;
  // The slot is free again from here, so the next ad can load while this one is on screen.
  s.loaded = false;
  ++s.shows;
  Showing showing;
  showing.format = format;
  showing.adUnitId = s.adUnitId;
  showing.lengthSeconds =
      format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  showing.openedAt = events_.now();
  showing_ = showing;
  // Ties the delayed end call to this showing, so it cannot finish a later ad.
  const uint64_t id = ++showingId_;
  post(format, [](const Events& e) {
    if (e.opened) e.opened();
  });
  events_.post([this, id] { finishShowing(id); }, showing.lengthSeconds);
  if (presenter_) presenter_(*showing_);
  return true;
}

double AdsProvider::watchedSeconds() const {
  if (!showing_) return 0;
  // A finished ad can stay open until the player closes it; a 5 second video open for 8 seconds
  // still counts as 5.
  return std::clamp(events_.now() - showing_->openedAt, 0.0, showing_->lengthSeconds);
}

void AdsProvider::finishShowing(uint64_t showingId) {
  if (!showing_ || showingId_ != showingId) return;
  // The reward is queued when the video ends, not when the ad closes, and the flag lets a
  // presenter see that it was earned.
  if (showing_->format == AdFormat::Rewarded && !showing_->rewardEarned) {
    showing_->rewardEarned = true;
    post(AdFormat::Rewarded, [](const Events& e) {
      if (e.rewarded) e.rewarded();
    });
  }
  // With a presenter installed the finished ad stays up until closeShowing() is called.
  if (!presenter_) closeShowing();
}

void AdsProvider::closeShowing() {
  if (!showing_) return;
  // Copied first, because reset() destroys the showing it is read from.
  const AdFormat format = showing_->format;
  showing_.reset();
  // A pending end-of-video call now finds another id and pays nothing.
  ++showingId_;
  post(format, [](const Events& e) {
    if (e.closed) e.closed();
  });
}

void AdsProvider::loadBanner(const std::string& adUnitId) {
  Slot& s = slot(AdFormat::Banner);
  // Unlike load(), this lets a banner that has already arrived be requested again.
  if (s.loading) return;
  request(AdFormat::Banner, adUnitId);
}

void AdsProvider::destroyBanner() {
  Slot& s = slot(AdFormat::Banner);
  ++s.generation;
  s.loading = false;
  s.loaded = false;
  bannerLoaded_ = false;
  // The next banner starts out visible even if this one was hidden.
  bannerHidden_ = false;
}

}  // namespace engine
