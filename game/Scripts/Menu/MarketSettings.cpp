/*
 * Supplies the packs' product ids and their local prices, both tied to a row by array position.
 * FromEnvironment begins with the defaults and replaces them all or not at all.
 */
#include "game/Scripts/Menu/MarketSettings.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/kit/XConst.h"

namespace tarsel {

MarketSettings MarketSettings::Defaults() {
  MarketSettings settings;
  for (size_t i = 0; i < settings.productIds.size(); ++i) {
    settings.productIds[i] = std::string(XConst::MARKET_ITEM_IDS[i]);
  }
  return settings;
}

MarketSettings MarketSettings::FromEnvironment(const engine::PlatformEnvironment& env) {
  MarketSettings settings = Defaults();
  const auto value = engine::environmentText(env, "TARSEL_MARKET_PRODUCT_IDS");
  if (!value) return settings;
  std::vector<std::string> ids;
  size_t start = 0;
  // Splits at each comma: "a,b" gives "a", then start moves to 2 and gives "b". A trailing comma
  // yields a last empty id, which the check below refuses.
  for (;;) {
    const size_t comma = value->find(',', start);
    ids.push_back(
        value->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The count must match before the copy below, which indexes the fixed array by the list's size.
  bool usable = ids.size() == settings.productIds.size();
  for (const std::string& id : ids)
    usable = usable && !id.empty();
  if (!usable) {
    engine::Log::warning(
        "TARSEL_MARKET_PRODUCT_IDS needs six non-empty ids separated by commas; "
        "keeping consumable01 ... consumable06");
    return settings;
  }
  for (size_t i = 0; i < ids.size(); ++i)
    settings.productIds[i] = ids[i];
  return settings;
}

std::map<std::string, engine::StorePrice> MarketSettings::StandInPrices() const {
  // Prices pair with ids by index; if an id is repeated, the later price replaces the earlier one.
  static constexpr std::array<double, 6> kEuros = {0.99, 3.99, 6.99, 14.99, 27.99, 49.99};
  std::map<std::string, engine::StorePrice> prices;
  for (size_t i = 0; i < productIds.size(); ++i)
    prices[productIds[i]] = {kEuros[i], "EUR"};
  return prices;
}

}  // namespace tarsel
