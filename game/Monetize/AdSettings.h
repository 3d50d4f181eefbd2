#pragma once

#include <string>

#include "engine/platform/PlatformEnvironment.h"

namespace tarsel {

// The ads account: the application id and one ad unit per placement kind.
// Deployment settings: the defaults are this game's own placeholders, and
// each can be replaced at start without a rebuild:
//   TARSEL_ADS_APP_ID, TARSEL_AD_UNIT_REWARDED, TARSEL_AD_UNIT_INTERSTITIAL,
//   TARSEL_AD_UNIT_BANNER.
struct AdSettings {
  std::string applicationId = "tarsel-ads-app-0001";
  std::string rewardedUnitId = "tarsel-unit-rewarded-0001";
  std::string interstitialUnitId = "tarsel-unit-interstitial-0001";
  std::string bannerUnitId = "tarsel-unit-banner-0001";

  static AdSettings FromEnvironment(
      const engine::PlatformEnvironment& env = engine::systemEnvironment());
};

}  // namespace tarsel
