/*
 * Plays a store locally: initialize() registers products, buy() starts one purchase at a time and
 * confirm() settles it, while answers reach the listener later through events_. Delayed callbacks
 * carry a number taken when they were queued and do nothing once that number has moved on. The
 * listener is looked up when an answer is delivered, so a replaced listener's answers go to its
 * successor and a removed one's are dropped. Queued callbacks hold this, so the store must outlive
 * them.
 */
#include "engine/platform/InAppStore.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Reachability.h"

namespace engine {
namespace {

// The order must match PurchaseFailureReason, since the index is cast to the enum and back: index
// 5 is PaymentDeclined in both.
constexpr std::array<std::string_view, 8> kReasonNames = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

}  // namespace

std::string_view purchaseFailureReasonName(PurchaseFailureReason reason) {
  const auto index = static_cast<size_t>(reason);
  // A value outside the enum reads as Unknown.
  return index < kReasonNames.size() ? kReasonNames[index] : kReasonNames.back();
}

std::optional<PurchaseFailureReason> purchaseFailureReasonFromName(std::string_view name) {
  for (size_t i = 0; i < kReasonNames.size(); ++i) {
    if (kReasonNames[i] == name) return static_cast<PurchaseFailureReason>(i);
  }
  return std::nullopt;
}

InAppStore::Options InAppStore::Options::fromEnvironment(const PlatformEnvironment& env) {
  Options options;
  options.unavailable = environmentFlag(env, "TARSEL_STORE_UNAVAILABLE", false);
  if (auto name = environmentText(env, "TARSEL_STORE_FAIL")) {
    options.failPurchasesWith = purchaseFailureReasonFromName(*name);
    if (!options.failPurchasesWith) {
      Log::warning("TARSEL_STORE_FAIL=\"" + *name +
                   "\" is not a store failure reason (e.g. PaymentDeclined, UserCancelled); "
                   "purchases fail with Unknown");
      options.failPurchasesWith = PurchaseFailureReason::Unknown;
    }
  }
  return options;
}

InAppStore::InAppStore(PlatformEvents& events) : InAppStore(events, Options{}) {}

InAppStore::InAppStore(PlatformEvents& events, Options options, const Reachability* network)
    : events_(events), options_(std::move(options)), network_(network) {}

void InAppStore::initialize(Listener* listener, const std::vector<std::string>& consumables,
                            const std::vector<std::string>& nonConsumables,
                            const std::vector<std::string>& subscriptions) {
  listener_ = listener;
  initialized_ = false;
  products_.clear();
  auto add = [&](const std::vector<std::string>& ids, ProductType type) {
    for (const std::string& id : ids) {
      // The first registration wins: an id listed as both consumable and subscription stays a
      // Consumable.
      if (id.empty() || product(id)) continue;
      auto price = options_.prices.find(id);
      products_.push_back(
          {id, type, price != options_.prices.end() ? price->second : options_.defaultPrice});
    }
  };
  add(consumables, ProductType::Consumable);
  add(nonConsumables, ProductType::NonConsumable);
  add(subscriptions, ProductType::Subscription);
  // On a new store, two quick calls take numbers 1 and 2; the callback holding 1 finds 2 and
  // leaves the answer to the newer one.
  const uint64_t generation = ++initGeneration_;
  events_.post(
      [this, generation] {
        if (generation != initGeneration_) return;
        // Checked on delivery, so the network state at the end of the delay decides.
        const bool offline = network_ && !network_->reachable();
        if (options_.unavailable || offline || products_.empty()) {
          if (listener_)
            listener_->onStoreInitializeFailed(PurchaseFailureReason::PurchasingUnavailable);
          return;
        }
        initialized_ = true;
        if (listener_) listener_->onStoreInitialized();
      },
      options_.initializeSeconds);
}

void InAppStore::removeListener(const Listener* listener) {
  // An old listener that detaches late must not unhook the one that replaced it.
  if (listener_ == listener) listener_ = nullptr;
}

// The pointer goes into products_ and holds only until the next initialize().
const StoreProduct* InAppStore::product(std::string_view productId) const {
  auto it = std::find_if(products_.begin(), products_.end(),
                         [&](const StoreProduct& p) { return p.id == productId; });
  return it == products_.end() ? nullptr : &*it;
}

void InAppStore::fail(const std::string& productId, PurchaseFailureReason reason, int requestId) {
  events_.post([this, productId, reason, requestId] {
    if (listener_) listener_->onPurchaseFailed(productId, reason, requestId);
  });
}

void InAppStore::buy(const std::string& productId, int requestId) {
  if (!initialized_ || (network_ && !network_->reachable())) {
    fail(productId, PurchaseFailureReason::PurchasingUnavailable, requestId);
    return;
  }
  if (pending_) {
    fail(productId, PurchaseFailureReason::ExistingPurchasePending, requestId);
    return;
  }
  const StoreProduct* item = product(productId);
  if (!item) {
    fail(productId, PurchaseFailureReason::ProductUnavailable, requestId);
    return;
  }
  // Holds a copy of the product, so a later initialize() that clears products_ leaves this
  // purchase intact.
  pending_ = PendingPurchase{*item, requestId};
  // Lets the timer recognise its own purchase: the first buy takes 1, an early confirm() moves the
  // number to 2, the next buy takes 3, and the first timer, still holding 1, does nothing.
  const uint64_t id = ++pendingId_;
  if (confirmer_) {
    confirmer_(*pending_);
  } else {
    events_.post(
        [this, id] {
          if (pending_ && pendingId_ == id) confirm(true);
        },
        options_.confirmSeconds);
  }
}

void InAppStore::confirm(bool accepted) {
  if (!pending_) return;
  const PendingPurchase purchase = std::move(*pending_);
  // Cleared before the answer is queued, so another buy() is accepted even before the listener
  // hears of this one.
  pending_.reset();
  ++pendingId_;
  if (!accepted) {
    fail(purchase.product.id, PurchaseFailureReason::UserCancelled, purchase.requestId);
    return;
  }
  if (options_.failPurchasesWith) {
    fail(purchase.product.id, *options_.failPurchasesWith, purchase.requestId);
    return;
  }
  ++completed_;
  events_.post([this, purchase] {
    if (listener_) listener_->onPurchaseCompleted(purchase.product, purchase.requestId);
  });
}

}  // namespace engine
