#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/InAppStore.h"
#include "game/Scripts/Menu/MarketSettings.h"

namespace tarsel {

class PlayerController;

// The market's purchase flow, apart from its drawing: starts the store,
// describes the six coin-pack rows once the store is ready, buys a row's
// pack and, on the store's answer, adds the coins, marks the player as a
// buyer and reports the outcome. The dialog that draws the rows supplies the
// host calls (closing the market and showing a message go through the scene
// host, as every dialog does).
class MarketController : public engine::InAppStore::Listener {
 public:
  struct Host {
    // The host's OnClickMenuClose().
    std::function<void()> closeMarket;
    // Message dialog: id (100 success, 400 failure), title, text, button.
    std::function<void(int id, const std::string& title, const std::string& text,
                       const std::string& button)>
        showMessage;
    // The store is ready: show "Content" and build the rows from Items().
    std::function<void()> rowsReady;
  };

  // One coin-pack row.
  struct Item {
    std::string consumableId;
    int requestId = 0;
    int rewardCoins = 0;
    // "x" and the coins, e.g. "x250".
    std::string rewardText;
    // Price, a space and the currency code, e.g. "2.99 EUR".
    std::string priceText;
  };

  MarketController(engine::InAppStore& store, PlayerController& profile, Host host,
                   MarketSettings settings = MarketSettings::Defaults());
  ~MarketController() override;
  MarketController(const MarketController&) = delete;
  MarketController& operator=(const MarketController&) = delete;

  // Starts the store's initialisation; the rows appear when it reports ready.
  void Init();
  bool IsReady() const { return ready_; }
  // Empty until the store is ready.
  const std::vector<Item>& Items() const { return items_; }

  // The row's buy button.
  void OnClickItem(int requestId);
  // Coins of the row's pack; 0 for a request id outside 0-5.
  static int GetRewardCoins(int requestId);
  // Reads the inventory, adds the row's coins (hints unchanged), saves it.
  void AddPurchasedGoodsIntoTheInventory(int requestId);

  // The store's answers, by product kind.
  void OnPurchasedConsumable(const engine::StoreProduct& product, int requestId);
  void OnPurchasedNonConsumable(const engine::StoreProduct& product, int requestId);
  void OnPurchasedSubscription(const engine::StoreProduct& product, int requestId);
  void OnPurchasedUnkownItem(int requestId);
  void OnFailedToPurchase(engine::PurchaseFailureReason reason, int requestId);

  static std::string FormatPrice(const engine::StorePrice& price);

 private:
  void onStoreInitialized() override;
  void onPurchaseCompleted(const engine::StoreProduct& product, int requestId) override;
  void onPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason,
                        int requestId) override;
  void Finish(int id, std::string_view title, const std::string& text);
  void Purchased(std::string_view logPrefix, const engine::StoreProduct& product, int requestId);

  engine::InAppStore& store_;
  PlayerController& profile_;
  Host host_;
  MarketSettings settings_;
  bool ready_ = false;
  std::vector<Item> items_;
};

}  // namespace tarsel
