/*
 * Drives InAppStore through a PlatformEvents queue that the tests pump by hand, so initialisation,
 * confirmation and answers happen at chosen moments. RecordingListener turns the store's callbacks
 * into lines of text, and comparing the whole log checks order, request ids and repeated answers
 * in one go. Prices, a confirmer, environment settings and the network status steer the outcome.
 * Product data is available once initialize has been followed by a pump.
 */
#include "engine/platform/InAppStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Reachability.h"

namespace engine {
namespace {

struct RecordingListener : InAppStore::Listener {
  void onStoreInitialized() override { log.push_back("initialized"); }
  void onStoreInitializeFailed(PurchaseFailureReason reason) override {
    log.push_back("init failed " + std::string(purchaseFailureReasonName(reason)));
  }
  void onPurchaseCompleted(const StoreProduct& product, int requestId) override {
    log.push_back("bought " + product.id + " #" + std::to_string(requestId));
  }
  void onPurchaseFailed(const std::string& productId, PurchaseFailureReason reason,
                        int requestId) override {
    log.push_back("failed " + productId + " #" + std::to_string(requestId) + " " +
                  std::string(purchaseFailureReasonName(reason)));
  }
  std::vector<std::string> log;
};

class InAppStoreTest : public ::testing::Test {
 protected:
  void start(InAppStore& store) {
    store.initialize(&listener, {"pack1", "pack2"});
    events.pump(1.0);
  }
  // The tests create their store as a local variable, so it is destroyed before these members,
  // which it refers to.
  PlatformEvents events;
  Reachability network;
  RecordingListener listener;
};

TEST_F(InAppStoreTest, PurchaseAnswersOnceWithItsRequestIdAfterConfirmation) {
  InAppStore store(events, InAppStore::Options{}, &network);
  // Just pack2 gets a price here; pack1 shows below that a product without one is listed in EUR.
  store.setPrices({{"pack2", {2.99, "USD"}}});
  EXPECT_EQ(store.product("pack1"), nullptr) << "no metadata before initialisation";
  start(store);
  ASSERT_TRUE(store.initialized());
  ASSERT_NE(store.product("pack2"), nullptr);
  EXPECT_DOUBLE_EQ(store.product("pack2")->price.amount, 2.99);
  EXPECT_EQ(store.product("pack2")->price.currencyCode, "USD");
  EXPECT_EQ(store.product("pack1")->price.currencyCode, "EUR");

  std::vector<int> asked;
  store.setConfirmer([&](const InAppStore::PendingPurchase& p) { asked.push_back(p.requestId); });
  store.buy("pack2", 7);
  store.buy("pack1", 8);  // while 7 waits for its answer
  events.pump(5.0);
  EXPECT_EQ(asked, std::vector<int>{7}) << "the store waits for the player";
  store.confirm(true);
  store.confirm(true);  // nothing left to confirm
  // A step of zero seconds is enough to deliver the answer to a confirmed or declined purchase.
  events.pump(0);
  store.buy("pack1", 9);
  store.confirm(false);
  events.pump(0);
  // Request 8 is refused while 7 is still open, so its failure is logged before the success of 7.
  // Request 7 appears once although confirm was called twice.
  EXPECT_EQ(listener.log,
            (std::vector<std::string>{"initialized", "failed pack1 #8 ExistingPurchasePending",
                                      "bought pack2 #7", "failed pack1 #9 UserCancelled"}));
  EXPECT_EQ(store.completedPurchases(), 1);
}

TEST_F(InAppStoreTest, FailingSettingsAndBadRequestsEndInTheStoresReasons) {
  // Each row configures the store through env and offline, buys product with request id 3 and
  // lists the complete log expected.
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool offline;
    const char* product;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"declined",
       {{"TARSEL_STORE_FAIL", "PaymentDeclined"}},
       false,
       "pack1",
       {"initialized", "failed pack1 #3 PaymentDeclined"}},
      {"unknown reason name",
       {{"TARSEL_STORE_FAIL", "Broke"}},
       false,
       "pack1",
       {"initialized", "failed pack1 #3 Unknown"}},
      {"unregistered product",
       {},
       false,
       "pack9",
       {"initialized", "failed pack9 #3 ProductUnavailable"}},
      {"store unavailable",
       {{"TARSEL_STORE_UNAVAILABLE", "1"}},
       false,
       "pack1",
       {"init failed PurchasingUnavailable", "failed pack1 #3 PurchasingUnavailable"}},
      {"offline",
       {},
       true,
       "pack1",
       {"init failed PurchasingUnavailable", "failed pack1 #3 PurchasingUnavailable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture quiet;  // the bad reason name is warned about
    // The rows share one listener, so lines from the previous row have to go first.
    listener.log.clear();
    network.setStatus(c.offline ? Reachability::Status::NotReachable
                                : Reachability::Status::ViaLocalArea);
    // Behaves like getenv, with null for a variable that is not set. The returned pointer refers
    // to a string in cases, which outlives the call.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // A queue per row keeps callbacks of an earlier store from running in this one. It is declared
    // before the store and so destroyed after it.
    PlatformEvents queue;
    InAppStore store(queue, InAppStore::Options::fromEnvironment(env), &network);
    store.initialize(&listener, {"pack1", "pack2"});
    queue.pump(1.0);
    store.buy(c.product, 3);
    queue.pump(1.0);  // confirms
    queue.pump(0);    // answers
    EXPECT_EQ(listener.log, c.expected);
    EXPECT_EQ(store.completedPurchases(), 0);
  }
}

TEST(PurchaseFailureReasonTest, NamesRoundTrip) {
  // Unknown has to stay the last enumerator, since the loop ends there and a value added after it
  // would go unchecked.
  for (int i = 0; i <= static_cast<int>(PurchaseFailureReason::Unknown); ++i) {
    const auto reason = static_cast<PurchaseFailureReason>(i);
    EXPECT_EQ(purchaseFailureReasonFromName(purchaseFailureReasonName(reason)), reason);
  }
  // Lookup is case sensitive, and a name it does not find gives no value rather than Unknown.
  EXPECT_EQ(purchaseFailureReasonFromName("usercancelled"), std::nullopt);
}

}  // namespace
}  // namespace engine
