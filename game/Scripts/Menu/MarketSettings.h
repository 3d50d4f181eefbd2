#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/platform/InAppStore.h"
#include "engine/platform/PlatformEnvironment.h"

namespace tarsel {

// The store listing of the six coin packs. Deployment settings: the product
// ids default to "consumable01" … "consumable06" and can be replaced at
// start with TARSEL_MARKET_PRODUCT_IDS (six ids separated by commas; any
// other count is refused with a warning and the defaults stay).
struct MarketSettings {
  std::array<std::string, 6> productIds;

  static MarketSettings Defaults();
  static MarketSettings FromEnvironment(
      const engine::PlatformEnvironment& env = engine::systemEnvironment());

  // What the local store charges for the packs, cheapest first; the app
  // hands these to the store's options.
  std::map<std::string, engine::StorePrice> StandInPrices() const;
};

}  // namespace tarsel
