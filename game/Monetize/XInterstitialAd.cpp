/*
 * Decides by a stored countdown when an interstitial is due. If none is loaded at that moment,
 * ShowAd() sets showImmediately and requests one, and OnLoaded() calls ShowAd() again to finish
 * the job.
 */
#include "game/Monetize/XInterstitialAd.h"

#include <utility>

#include "engine/platform/AdsProvider.h"
#include "game/Monetize/AdProviderResultListener.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/FileController.h"

namespace tarsel {

XInterstitialAd::XInterstitialAd(engine::AdsProvider& ads, std::string adUnitId)
    : ads_(ads), adUnitId_(std::move(adUnitId)) {}

int XInterstitialAd::ReadInterval() {
  return FileController::Read<int>(KEY_INTERSTITIAL_INTERVAL);
}

void XInterstitialAd::Initialize() {
  initialized_ = true;
  engine::AdsProvider::Events events;
  events.loaded = [this] { OnLoaded(); };
  events.loadFailed = [this](const std::string&) { OnLoadFailed(); };
  ads_.setEvents(engine::AdFormat::Interstitial, std::move(events));
}

void XInterstitialAd::ShowAd() {
  if (!initialized_) Initialize();
  // From a stored 3, two calls store 2 and 1, and the third reaches 0 and shows. An absent key
  // reads as 0, so the very first call is due.
  int next = ReadInterval() - 1;
  if (next <= 0) {
    if (ads_.isLoaded(engine::AdFormat::Interstitial)) {
      showImmediately = false;
      // Only a shown ad restarts the countdown; if another ad holds the
      // screen, the next call tries again.
      if (ads_.show(engine::AdFormat::Interstitial)) next = DEFAULT_INTERSTITIAL_INTERVAL_COUNT;
    } else {
      showImmediately = true;
      LoadAd();
    }
  }
  FileController::Write(KEY_INTERSTITIAL_INTERVAL, next);
}

void XInterstitialAd::LoadAd() {
  if (!initialized_) Initialize();
  // The value the next ShowAd() would reach, computed without storing it: a stored 2 gives 1 and
  // no request, a stored 1 gives 0 and goes on.
  const int due = ReadInterval() - 1;
  VantorUtils::Log("Interval = " + std::to_string(due));
  if (due > 0) return;
  if (!ads_.isLoaded(engine::AdFormat::Interstitial)) {
    ads_.load(engine::AdFormat::Interstitial, adUnitId_);
    VantorUtils::Log("Load ad");
  } else if (showImmediately) {
    ShowAd();
  }
}

void XInterstitialAd::OnLoaded() {
  if (listener) listener->OnAdLoaded(AdType::INTERSTITIAL);
  if (showImmediately) ShowAd();
}

void XInterstitialAd::OnLoadFailed() {
  if (listener) listener->OnAdLoadFailed("", AdType::INTERSTITIAL);
  // Drops the waiting show, so an ad loaded later does not pop up by itself.
  showImmediately = false;
}

}  // namespace tarsel
