#pragma once

#include <memory>
#include <string>

#include "game/Monetize/AdSettings.h"

namespace engine {
class AdsProvider;
}

namespace tarsel {

class AdProviderResultListener;
class XBannerAd;
class XInterstitialAd;
class XRewardedAd;

// The single entry point to the ads: one wrapper per placement kind, all
// results to the listeners set here. Which placement runs when is decided
// by its callers (see AdPlacements).
class AdController {
 public:
  // Consent handed to the three mediated networks at start.
  static constexpr const char* CONSENT_NETWORK_A = "network_a";
  static constexpr const char* CONSENT_NETWORK_B = "network_b";
  static constexpr const char* CONSENT_NETWORK_C = "network_c";

  // Created on first use with the platform's ads service and the settings
  // from the environment; never destroyed.
  static AdController& GetInstance();

  // Marks the consent, starts the ads service with the application id and
  // makes the three wrappers.
  AdController(engine::AdsProvider& ads, AdSettings settings);
  ~AdController();
  AdController(const AdController&) = delete;
  AdController& operator=(const AdController&) = delete;

  const std::string& GetAppId() const { return settings_.applicationId; }
  // Kept from the init response; no placement consults it yet.
  void SetAdsEnabled(bool enabled) { isAdEnabled = enabled; }
  bool IsAdsEnabled() const { return isAdEnabled; }

  // Listener of the rewarded and interstitial results: the most recent wins.
  void SetListener(AdProviderResultListener* listener);
  void SetBannerListener(AdProviderResultListener* listener);
  // A listener going away calls this; it is removed wherever it is set.
  void ClearListener(const AdProviderResultListener* listener);

  void LoadRewarded();
  void ShowRewarded();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowBanner();
  // The level scene is destroyed: the banner goes with it.
  void OnDestroy();

  XRewardedAd& Rewarded() { return *rewardedAd; }
  XInterstitialAd& Interstitial() { return *interstitialAd; }
  XBannerAd& Banner() { return *bannerAd; }

 private:
  AdSettings settings_;
  std::unique_ptr<XRewardedAd> rewardedAd;
  std::unique_ptr<XInterstitialAd> interstitialAd;
  std::unique_ptr<XBannerAd> bannerAd;
  bool isAdEnabled = true;
};

}  // namespace tarsel
