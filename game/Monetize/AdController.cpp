/*
 * Wires one wrapper per ad kind to a shared ads service and forwards load and show requests to
 * them. The wrappers hook into the service's events on first use, not at construction. Listeners
 * are held as bare pointers, so each must be cleared before it is destroyed.
 */
#include "game/Monetize/AdController.h"

#include <utility>

#include "engine/platform/AdsProvider.h"
#include "engine/platform/PlatformServices.h"
#include "game/Monetize/XBannerAd.h"
#include "game/Monetize/XInterstitialAd.h"
#include "game/Monetize/XRewardedAd.h"

namespace tarsel {

AdController& AdController::GetInstance() {
  // Deliberately leaked, like the platform services it uses.
  static AdController* instance =
      new AdController(engine::PlatformServices::shared().ads(), AdSettings::FromEnvironment());
  return *instance;
}

AdController::AdController(engine::AdsProvider& ads, AdSettings settings)
    : settings_(std::move(settings)) {
  // Consent goes in before initialize(), so the service starts with it in place.
  ads.setConsent(CONSENT_NETWORK_A, "consent", "true");
  ads.setConsent(CONSENT_NETWORK_B, "consent", "true");
  ads.setConsent(CONSENT_NETWORK_C, "consent_required", "true");
  ads.setConsent(CONSENT_NETWORK_C, "consent_string", "1");
  ads.initialize(settings_.applicationId);
  rewardedAd = std::make_unique<XRewardedAd>(ads, settings_.rewardedUnitId);
  interstitialAd = std::make_unique<XInterstitialAd>(ads, settings_.interstitialUnitId);
  bannerAd = std::make_unique<XBannerAd>(ads, settings_.bannerUnitId);
}

// Defaulted here, where the wrapper types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete.
AdController::~AdController() = default;

void AdController::SetListener(AdProviderResultListener* listener) {
  rewardedAd->SetListener(listener);
  interstitialAd->SetListener(listener);
}

void AdController::SetBannerListener(AdProviderResultListener* listener) {
  bannerAd->SetListener(listener);
}

void AdController::ClearListener(const AdProviderResultListener* listener) {
  if (!listener) return;
  // Each slot is compared on its own: if a newer listener took a slot over, the one going away
  // leaves it alone.
  if (rewardedAd->Listener() == listener) rewardedAd->SetListener(nullptr);
  if (interstitialAd->Listener() == listener) interstitialAd->SetListener(nullptr);
  if (bannerAd->Listener() == listener) bannerAd->SetListener(nullptr);
}

void AdController::LoadRewarded() {
  rewardedAd->LoadAd();
}
void AdController::ShowRewarded() {
  rewardedAd->ShowAd();
}
void AdController::LoadInterstitial() {
  interstitialAd->LoadAd();
}
void AdController::ShowInterstitial() {
  interstitialAd->ShowAd();
}
void AdController::ShowBanner() {
  bannerAd->ShowAd();
}
void AdController::OnDestroy() {
  bannerAd->DestroyAd();
}

}  // namespace tarsel
