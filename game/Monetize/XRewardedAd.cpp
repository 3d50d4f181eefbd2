/*
 * Plays a rewarded video on request and reports how it ended. ShowAd() plays a loaded video, or
 * sets showImmediately and loads one for OnLoaded() to show. OnRewarded() only sets isCompleted;
 * OnClosed() turns that flag into a single result for the listener.
 */
#include "game/Monetize/XRewardedAd.h"

#include <utility>

#include "engine/platform/AdsProvider.h"
#include "game/Monetize/AdProviderResultListener.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

XRewardedAd::XRewardedAd(engine::AdsProvider& ads, std::string adUnitId)
    : ads_(ads), adUnitId_(std::move(adUnitId)) {}

void XRewardedAd::Initialize() {
  initialized_ = true;
  engine::AdsProvider::Events events;
  events.loaded = [this] { OnLoaded(); };
  events.loadFailed = [this](const std::string&) { OnLoadFailed(); };
  events.rewarded = [this] { OnRewarded(); };
  events.closed = [this] { OnClosed(); };
  ads_.setEvents(engine::AdFormat::Rewarded, std::move(events));
}

void XRewardedAd::LoadAd() {
  if (!initialized_) Initialize();
  if (!ads_.isLoaded(engine::AdFormat::Rewarded)) {
    ads_.load(engine::AdFormat::Rewarded, adUnitId_);
  } else if (showImmediately) {
    // Does not loop: with a video loaded, ShowAd() takes its first branch and never comes back
    // here.
    ShowAd();
  }
}

void XRewardedAd::ShowAd() {
  if (!initialized_) Initialize();
  if (ads_.isLoaded(engine::AdFormat::Rewarded)) {
    // Both flags are reset before show(), so a further load event does not start another video and
    // an earlier result cannot pay for this one.
    showImmediately = false;
    isCompleted = false;
    ads_.show(engine::AdFormat::Rewarded);
  } else {
    showImmediately = true;
    LoadAd();
  }
}

void XRewardedAd::OnLoaded() {
  VantorUtils::Log("OnAdLoaded");
  if (listener) listener->OnAdLoaded(AdType::REWARDED);
  if (showImmediately) ShowAd();
}

void XRewardedAd::OnLoadFailed() {
  VantorUtils::Log("OnAdLoadFailed");
  if (listener) listener->OnAdLoadFailed("", AdType::REWARDED);
  showImmediately = false;
}

void XRewardedAd::OnRewarded() {
  VantorUtils::Log("OnAdRewarded");
  isCompleted = true;
}

void XRewardedAd::OnClosed() {
  VantorUtils::Log(std::string("OnAdClosed ") + (isCompleted ? "True" : "False"));
  if (isCompleted) {
    // Cleared before the listener is told, so one watched video pays once even if the listener
    // asks for another from the callback.
    isCompleted = false;
    if (listener) listener->OnAdRewarded(AdType::REWARDED);
  } else if (listener) {
    listener->OnAdClosed(AdType::REWARDED);
  }
}

}  // namespace tarsel
