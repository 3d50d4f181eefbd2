#pragma once

#include <string>

#include "game/Monetize/AdLifeCycle.h"

namespace engine {
class AdsProvider;
}

namespace tarsel {

// The banner at the bottom of the screen during levels. It exists from the
// first eligible level start until the level scene is left; the next
// eligible start asks for a new one.
class XBannerAd : public AdLifeCycle {
 public:
  XBannerAd(engine::AdsProvider& ads, std::string adUnitId);

  // Creates the bottom banner view and listens to it.
  void Initialize() override;
  void SetListener(AdProviderResultListener* newListener) override { listener = newListener; }
  // Banners are requested through ShowAd(); this only logs an error.
  void LoadAd() override;
  // Nothing while a banner is loaded; otherwise requests one, which shows
  // itself when it arrives.
  void ShowAd() override;
  const std::string& GetAdUnitId() const override { return adUnitId_; }
  void DestroyAd();

  bool IsAdLoaded() const { return isAdLoaded; }
  bool HasView() const { return hasView_; }
  AdProviderResultListener* Listener() const { return listener; }

 private:
  void OnLoaded();
  void OnLoadFailed();

  engine::AdsProvider& ads_;
  std::string adUnitId_;
  bool hasView_ = false;
  AdProviderResultListener* listener = nullptr;
  bool isAdLoaded = false;
};

}  // namespace tarsel
