/*
 * Carries a coin-pack purchase from the tapped row to the credited coins and the closing message.
 * A product id's index in the settings is at once row number, request id and index into the reward
 * table, so the one int that travels through the store finds the pack again. Init hands the ids to
 * the store, onStoreInitialized builds the rows, and OnClickItem starts a purchase. Every answer
 * ends in Finish; the successful ones pass through Purchased first, where the profile changes.
 */
#include "game/Scripts/Menu/MarketController.h"

#include <cstdio>
#include <utility>

#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

constexpr std::string_view kCoinsPlaceholder = "$s0";
constexpr std::string_view MESSAGE_NON_CONSUMABLE = "You've purchased a non-consumable item";
constexpr std::string_view MESSAGE_SUBSCRIPTION = "You've purchased a subscription item";
constexpr std::string_view REASON_UNKNOWN_ITEM = "UnknownItem";

}  // namespace

// The store and the profile are held by reference, so both must outlive the controller; the
// destructor still calls the store.
MarketController::MarketController(engine::InAppStore& store, PlayerController& profile, Host host,
                                   MarketSettings settings)
    : store_(store), profile_(profile), host_(std::move(host)), settings_(std::move(settings)) {}

MarketController::~MarketController() {
  store_.removeListener(this);
}

void MarketController::Init() {
  // Reset before the store is started: if it answered from inside initialize(), clearing
  // afterwards would wipe the rows just built.
  ready_ = false;
  items_.clear();
  const std::vector<std::string> consumables(settings_.productIds.begin(),
                                             settings_.productIds.end());
  store_.initialize(this, consumables);
}

std::string MarketController::FormatPrice(const engine::StorePrice& price) {
  // snprintf cuts off an amount too long for the buffer instead of overrunning it. Two decimals
  // are rounded, so 14.999 gives "15.00".
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f", price.amount);
  return std::string(amount) + " " + price.currencyCode;
}

void MarketController::onStoreInitialized() {
  // Cleared here too, so a repeated ready report rebuilds the rows instead of doubling them.
  items_.clear();
  for (size_t k = 0; k < settings_.productIds.size(); ++k) {
    Item item;
    item.consumableId = settings_.productIds[k];
    item.requestId = static_cast<int>(k);
    item.rewardCoins = GetRewardCoins(item.requestId);
    item.rewardText = "x" + std::to_string(item.rewardCoins);
    // A product the store does not know keeps its row with an empty price text. Skipping it would
    // shift the later rows away from their request ids.
    if (const engine::StoreProduct* product = store_.product(item.consumableId)) {
      item.priceText = FormatPrice(product->price);
    }
    items_.push_back(std::move(item));
  }
  // Set before the host is called, so the host already finds IsReady() true and Items() complete.
  ready_ = true;
  if (host_.rowsReady) host_.rowsReady();
}

void MarketController::OnClickItem(int requestId) {
  if (requestId < 0 || requestId >= static_cast<int>(settings_.productIds.size())) return;
  store_.buy(settings_.productIds[static_cast<size_t>(requestId)], requestId);
}

int MarketController::GetRewardCoins(int requestId) {
  // Bounded by the reward table itself, not by the settings. Row text, credited coins and success
  // message all read the amount here, so they agree.
  if (requestId < 0 || requestId >= static_cast<int>(XConst::MARKET_ITEM_REWARDS.size())) return 0;
  return XConst::MARKET_ITEM_REWARDS[static_cast<size_t>(requestId)];
}

void MarketController::AddPurchasedGoodsIntoTheInventory(int requestId) {
  // This is a local copy; the added coins reach the profile only through SetInventory.
  PlayerInventory inventory = profile_.GetInventory();
  inventory.coins += GetRewardCoins(requestId);
  profile_.SetInventory(inventory);
}

void MarketController::onPurchaseCompleted(const engine::StoreProduct& product, int requestId) {
  switch (product.type) {
    case engine::ProductType::Consumable:
      OnPurchasedConsumable(product, requestId);
      return;
    case engine::ProductType::NonConsumable:
      OnPurchasedNonConsumable(product, requestId);
      return;
    case engine::ProductType::Subscription:
      OnPurchasedSubscription(product, requestId);
      return;
  }
  // Reached only by a type value outside the three cases, since each of those returns. No coins
  // are added on this path.
  OnPurchasedUnkownItem(requestId);
}

void MarketController::onPurchaseFailed(const std::string& /*productId*/,
                                        engine::PurchaseFailureReason reason, int requestId) {
  OnFailedToPurchase(reason, requestId);
}

void MarketController::Finish(int id, std::string_view title, const std::string& text) {
  // The market closes before the message is requested. Calling an empty std::function throws, so a
  // host may leave either callback unset.
  if (host_.closeMarket) host_.closeMarket();
  if (host_.showMessage) host_.showMessage(id, std::string(title), text, std::string(XStrings::OK));
}

void MarketController::Purchased(std::string_view logPrefix, const engine::StoreProduct& product,
                                 int requestId) {
  VantorUtils::Log(std::string(logPrefix) + product.id);
  // Runs before Finish in all three success handlers, so the profile is already updated when the
  // host is called.
  profile_.SetPlayerPurchased(true);
  AddPurchasedGoodsIntoTheInventory(requestId);
}

void MarketController::OnPurchasedConsumable(const engine::StoreProduct& product, int requestId) {
  Purchased("Purchase consumable:", product, requestId);
  std::string message(XStrings::MESSAGE_PURCHASE_CURRENCIES);
  // Only the first placeholder is replaced, and a text without one is shown unchanged. With a
  // reward of 250, "$s0 coins" would become "250 coins".
  if (size_t at = message.find(kCoinsPlaceholder); at != std::string::npos) {
    message.replace(at, kCoinsPlaceholder.size(), std::to_string(GetRewardCoins(requestId)));
  }
  Finish(XConst::DIALOG_ID_PURCHASE_SUCCESS, XStrings::TITLE_SUCCESS, message);
}

void MarketController::OnPurchasedNonConsumable(const engine::StoreProduct& product,
                                                int requestId) {
  Purchased("Purchase non-consumable:", product, requestId);
  Finish(XConst::DIALOG_ID_PURCHASE_SUCCESS, XStrings::TITLE_SUCCESS,
         std::string(MESSAGE_NON_CONSUMABLE));
}

void MarketController::OnPurchasedSubscription(const engine::StoreProduct& product, int requestId) {
  Purchased("Purchase subscription:", product, requestId);
  Finish(XConst::DIALOG_ID_PURCHASE_SUCCESS, XStrings::TITLE_SUCCESS,
         std::string(MESSAGE_SUBSCRIPTION));
}

void MarketController::OnPurchasedUnkownItem(int requestId) {
  VantorUtils::LogError("Purchase failed ReqID:" + std::to_string(requestId) +
                        "  ==  " + std::string(REASON_UNKNOWN_ITEM));
  Finish(XConst::DIALOG_ID_MESSAGE, XStrings::TITLE_FAILURE,
         std::string(XStrings::MESSAGE_REASON) + std::string(REASON_UNKNOWN_ITEM));
}

void MarketController::OnFailedToPurchase(engine::PurchaseFailureReason reason, int requestId) {
  const std::string name(engine::purchaseFailureReasonName(reason));
  VantorUtils::LogError("Purchase failed ReqID:" + std::to_string(requestId) +
                        "  ==  Reason : " + name);
  Finish(XConst::DIALOG_ID_MESSAGE, XStrings::TITLE_FAILURE,
         std::string(XStrings::MESSAGE_REASON) + name);
}

}  // namespace tarsel
