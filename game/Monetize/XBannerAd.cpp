/*
 * Keeps one banner view: ShowAd() creates it if needed and requests a banner, the load events keep
 * isAdLoaded current, and DestroyAd() drops the view so that the next ShowAd() starts afresh.
 */
#include "game/Monetize/XBannerAd.h"

#include <utility>

#include "engine/platform/AdsProvider.h"
#include "game/Monetize/AdProviderResultListener.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

XBannerAd::XBannerAd(engine::AdsProvider& ads, std::string adUnitId)
    : ads_(ads), adUnitId_(std::move(adUnitId)) {}

void XBannerAd::Initialize() {
  hasView_ = true;
  engine::AdsProvider::Events events;
  events.loaded = [this] { OnLoaded(); };
  events.loadFailed = [this](const std::string&) { OnLoadFailed(); };
  ads_.setEvents(engine::AdFormat::Banner, std::move(events));
}

void XBannerAd::LoadAd() {
  VantorUtils::LogError("XBannerAd.LoadAd is not implemented: use ShowAd");
}

void XBannerAd::ShowAd() {
  if (isAdLoaded) return;
  if (!hasView_) Initialize();
  ads_.loadBanner(adUnitId_);
}

void XBannerAd::DestroyAd() {
  isAdLoaded = false;
  if (!hasView_) return;
  // Events are detached first, so a late load result cannot reach this object and set isAdLoaded
  // for a banner that is gone.
  ads_.setEvents(engine::AdFormat::Banner, {});
  ads_.destroyBanner();
  hasView_ = false;
}

void XBannerAd::OnLoaded() {
  isAdLoaded = true;
  if (listener) listener->OnAdLoaded(AdType::BANNER);
}

void XBannerAd::OnLoadFailed() {
  isAdLoaded = false;
  if (listener) listener->OnAdLoadFailed("", AdType::BANNER);
}

}  // namespace tarsel
