#pragma once

#include <string>
#include <string_view>

#include "game/Monetize/AdLifeCycle.h"

namespace engine {
class AdsProvider;
}

namespace tarsel {

// The interstitial after level results, on every third eligible call at
// most. The countdown is kept in the profile's file store under
// "ad_int_interval", so it survives restarts: a call counts it down, and a
// call that finds it at 1 or less shows an ad (or loads one and shows it on
// arrival) and sets it back to 3.
class XInterstitialAd : public AdLifeCycle {
 public:
  static constexpr std::string_view KEY_INTERSTITIAL_INTERVAL = "ad_int_interval";
  static constexpr int DEFAULT_INTERSTITIAL_INTERVAL_COUNT = 3;

  XInterstitialAd(engine::AdsProvider& ads, std::string adUnitId);

  void Initialize() override;
  void SetListener(AdProviderResultListener* newListener) override { listener = newListener; }
  // Requests an ad only when the next ShowAd() will show one.
  void LoadAd() override;
  void ShowAd() override;
  const std::string& GetAdUnitId() const override { return adUnitId_; }

  // The stored countdown; 0 when absent.
  static int ReadInterval();
  AdProviderResultListener* Listener() const { return listener; }

 private:
  void OnLoaded();
  void OnLoadFailed();

  engine::AdsProvider& ads_;
  std::string adUnitId_;
  bool initialized_ = false;
  AdProviderResultListener* listener = nullptr;
  bool showImmediately = false;
};

}  // namespace tarsel
