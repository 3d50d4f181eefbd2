/*
 * Starts from the struct's defaults and overwrites a field only when its environment variable
 * yields a value, so any subset of the four can be set.
 */
#include "game/Monetize/AdSettings.h"

namespace tarsel {

AdSettings AdSettings::FromEnvironment(const engine::PlatformEnvironment& env) {
  AdSettings settings;
  auto take = [&](const char* name, std::string& field) {
    if (auto value = engine::environmentText(env, name)) field = *value;
  };
  take("TARSEL_ADS_APP_ID", settings.applicationId);
  take("TARSEL_AD_UNIT_REWARDED", settings.rewardedUnitId);
  take("TARSEL_AD_UNIT_INTERSTITIAL", settings.interstitialUnitId);
  take("TARSEL_AD_UNIT_BANNER", settings.bannerUnitId);
  return settings;
}

}  // namespace tarsel
