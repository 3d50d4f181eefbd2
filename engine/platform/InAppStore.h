#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/PlatformEnvironment.h"

namespace engine {

class PlatformEvents;
class Reachability;

enum class ProductType { Consumable, NonConsumable, Subscription };

// Why a purchase did not go through, as stores report it.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// "PurchasingUnavailable", … "Unknown".
std::string_view purchaseFailureReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> purchaseFailureReasonFromName(std::string_view name);

struct StorePrice {
  // Localised price as a decimal number, with its ISO 4217 currency code.
  double amount = 0.99;
  std::string currencyCode = "EUR";
};

struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  StorePrice price;
};

// The platform's in-app store, played locally. Initialisation and purchases
// answer through the main-loop queue; a purchase waits for the player's
// confirmation (a confirmer installed by the interface, else it confirms
// itself after a moment); each buy() gets exactly one answer carrying its
// request id.
class InAppStore {
 public:
  // Callbacks arrive from the main-loop queue only.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void onStoreInitialized() {}
    virtual void onStoreInitializeFailed(PurchaseFailureReason /*reason*/) {}
    virtual void onPurchaseCompleted(const StoreProduct& /*product*/, int /*requestId*/) {}
    virtual void onPurchaseFailed(const std::string& /*productId*/,
                                  PurchaseFailureReason /*reason*/, int /*requestId*/) {}
  };

  struct Options {
    double initializeSeconds = 0.3;
    // Seconds the confirmation takes when no confirmer is installed.
    double confirmSeconds = 0.5;
    // Prices by product id; products not listed cost defaultPrice.
    std::map<std::string, StorePrice> prices;
    StorePrice defaultPrice;
    // Initialisation fails with PurchasingUnavailable. TARSEL_STORE_UNAVAILABLE=1.
    bool unavailable = false;
    // Every confirmed purchase fails with this reason.
    // TARSEL_STORE_FAIL=<reason name>, e.g. PaymentDeclined.
    std::optional<PurchaseFailureReason> failPurchasesWith;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  // The purchase waiting for the player's yes or no.
  struct PendingPurchase {
    StoreProduct product;
    int requestId = 0;
  };
  using Confirmer = std::function<void(const PendingPurchase&)>;

  explicit InAppStore(PlatformEvents& events);
  InAppStore(PlatformEvents& events, Options options, const Reachability* network = nullptr);

  // Registers the products the game sells and starts initialisation; the
  // listener replaces any earlier one. Without a network it fails.
  void initialize(Listener* listener, const std::vector<std::string>& consumables,
                  const std::vector<std::string>& nonConsumables = {},
                  const std::vector<std::string>& subscriptions = {});
  // Replaces the price list (Options::prices) from the next initialize() on;
  // the app sets the local store's prices this way.
  void setPrices(std::map<std::string, StorePrice> prices) { options_.prices = std::move(prices); }
  // A listener going away (its dialog is destroyed) detaches itself.
  void removeListener(const Listener* listener);
  bool initialized() const { return initialized_; }

  // Metadata of a registered product; null before initialisation or for an
  // id the game did not register.
  const StoreProduct* product(std::string_view productId) const;

  // Starts a purchase; the answer comes later with the same request id.
  void buy(const std::string& productId, int requestId);
  const PendingPurchase* pendingPurchase() const { return pending_ ? &*pending_ : nullptr; }
  // With a confirmer the store waits for confirm(); without, it confirms by
  // itself after confirmSeconds.
  void setConfirmer(Confirmer confirmer) { confirmer_ = std::move(confirmer); }
  // The player's answer: no is UserCancelled. Nothing without a pending purchase.
  void confirm(bool accepted);

  int completedPurchases() const { return completed_; }

 private:
  void fail(const std::string& productId, PurchaseFailureReason reason, int requestId);

  PlatformEvents& events_;
  Options options_;
  const Reachability* network_;
  Listener* listener_ = nullptr;
  bool initialized_ = false;
  uint64_t initGeneration_ = 0;
  std::vector<StoreProduct> products_;
  std::optional<PendingPurchase> pending_;
  uint64_t pendingId_ = 0;
  Confirmer confirmer_;
  int completed_ = 0;
};

}  // namespace engine
