#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarsel {

class MarketController;
class SfxHelper;

// One coin-pack row of the market: the row "Item" + index under the
// market's content, its reward ("x250") and price ("2.99 EUR") texts and
// its buy button.
class MarketUiItem {
 public:
  static constexpr int ITEM_ID_0 = 0;
  static constexpr int ITEM_ID_5 = 5;
  static constexpr std::string_view GO_MENU_MARKET_COINS = "Item";
  static constexpr std::string_view GO_MENU_MARKET_PRICE_TXT = "TxtPrice";
  static constexpr std::string_view GO_MENU_MARKET_COINS_BTN = "BtnBuy";
  static constexpr std::string_view GO_MENU_MARKET_REWARD_TXT = "TxtReward";

  // `rewardText` and `priceText` as MarketController describes the row.
  MarketUiItem(MarketController& market, SfxHelper* sfx, std::string consumableId, int itemID,
               engine::Node* content, const std::string& rewardText, const std::string& priceText);

  // Asks the store for this row's pack.
  void OnClickItem();
  int GetRewardCoins() const;

  engine::Node* tRow = nullptr;
  engine::Text* txCoins = nullptr;
  engine::Text* txPrice = nullptr;
  std::string consumableId;
  int requestId = 0;

 private:
  MarketController* market_;
  SfxHelper* sfx_;
};

}  // namespace tarsel
