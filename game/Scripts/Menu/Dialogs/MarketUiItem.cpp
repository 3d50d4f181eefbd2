/*
 * Ties one row of the layout to the MarketController: the constructor finds the row by its number
 * and fills in its texts, and a click hands the same number back.
 */
#include "game/Scripts/Menu/Dialogs/MarketUiItem.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Menu/MarketController.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"

namespace tarsel {

MarketUiItem::MarketUiItem(MarketController& market, SfxHelper* sfx, std::string id, int itemID,
                           engine::Node* content, const std::string& rewardText,
                           const std::string& priceText)
    : consumableId(std::move(id)), requestId(itemID), market_(&market), sfx_(sfx) {
  // Item id 3 looks for "Item3". If it is missing, the widget pointers stay null and no click is
  // wired.
  tRow = VantorUtils::findChildByName(content,
                                      std::string(GO_MENU_MARKET_COINS) + std::to_string(itemID));
  if (!tRow) return;
  // The handler keeps this object's address, so the object must not be moved; MarketDialog holds
  // it through a unique_ptr.
  UiExtensions::SetOnClickListener(tRow, GO_MENU_MARKET_COINS_BTN, [this] {
    if (sfx_) sfx_->PlayUiClick();
    OnClickItem();
  });
  txCoins = UiExtensions::FindTextBox(tRow, GO_MENU_MARKET_REWARD_TXT);
  txPrice = UiExtensions::FindTextBox(tRow, GO_MENU_MARKET_PRICE_TXT);
  if (txCoins) txCoins->text = rewardText;
  if (txPrice) txPrice->text = priceText;
}

void MarketUiItem::OnClickItem() {
  market_->OnClickItem(requestId);
}

int MarketUiItem::GetRewardCoins() const {
  return MarketController::GetRewardCoins(requestId);
}

}  // namespace tarsel
