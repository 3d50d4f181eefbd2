/*
 * Purchases are played through against a simulated store, from opening the market to the coins in
 * the profile. The controller reports outward through the callbacks of its Host, which the fixture
 * logs as strings in one list, so the order of rows, closing and message can be compared. The
 * store answers only while events are pumped, hence the repeated pattern of Init, settle,
 * OnClickItem, settle.
 */
#include "game/Scripts/Menu/MarketController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../profile/ProfileTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

class MarketControllerTest : public testing::ProfileDirectoryTest {
 protected:
  // The callbacks capture the fixture, so a market built with them must not outlive it; the tests
  // keep theirs as local variables.
  MarketController::Host host() {
    MarketController::Host h;
    h.closeMarket = [this] { calls.push_back("close"); };
    // A message is flattened to id|title|text|button, for example 100|SUCCESS|...|OK.
    h.showMessage = [this](int id, const std::string& title, const std::string& text,
                           const std::string& button) {
      calls.push_back(std::to_string(id) + "|" + title + "|" + text + "|" + button);
    };
    h.rowsReady = [this] { calls.push_back("rows"); };
    return h;
  }
  engine::InAppStore::Options storeOptions() {
    engine::InAppStore::Options o;
    o.prices = MarketSettings::Defaults().StandInPrices();
    // One price differs from the settings, so the row for consumable04 shows that its price text
    // comes from the store.
    o.prices["consumable04"] = {2.99, "EUR"};
    return o;
  }
  PlayerController& profile() { return PlayerController::GetInstance(); }
  // The second inventory value stays 3 throughout, and the checks expect a purchase to leave it
  // alone.
  void setCoins(int coins) { profile().SetInventory(PlayerInventory(coins, 3)); }
  // Initialisation, the confirmation and the store's answer each take a pump.
  void settle() {
    // Four pumps cover the three steps with one to spare.
    for (int i = 0; i < 4; ++i)
      events.pump(1.0);
  }

  engine::PlatformEvents events;
  std::vector<std::string> calls;
};

TEST_F(MarketControllerTest, RowsAppearOnceTheStoreIsReady) {
  engine::InAppStore store(events, storeOptions());
  MarketController market(store, profile(), host());
  market.Init();
  EXPECT_TRUE(market.Items().empty()) << "no rows until the store answers";
  settle();
  ASSERT_TRUE(market.IsReady());
  const auto& items = market.Items();
  ASSERT_EQ(items.size(), 6u);
  const std::vector<std::string> rewards = {"x10", "x50", "x100", "x250", "x500", "x1000"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(items[k].requestId, k);
    // Rows count from 0 and product ids from 1, so row 3 is consumable04, the one priced at 2.99
    // EUR.
    EXPECT_EQ(items[k].consumableId, "consumable0" + std::to_string(k + 1));
    EXPECT_EQ(items[k].rewardText, rewards[k]);
  }
  EXPECT_EQ(items[3].priceText, "2.99 EUR");
  EXPECT_EQ(items[0].priceText, "0.99 EUR");
  EXPECT_EQ(calls, std::vector<std::string>{"rows"});
  // Valid rows run from 0 to 5; an index beyond either end earns 0 coins.
  EXPECT_EQ(MarketController::GetRewardCoins(6), 0);
  EXPECT_EQ(MarketController::GetRewardCoins(-1), 0);
}

TEST_F(MarketControllerTest, CompletedPurchaseAddsThePacksCoinsAndMarksTheBuyer) {
  struct Case {
    int row;
    int coinsBefore;
    int coinsAfter;
    const char* message;
  };
  // Row 3 is the pack of 250, so 40 coins become 290; row 5 adds 1000 to an empty purse.
  const Case cases[] = {{3, 40, 290, "100|SUCCESS|You've puchased 250 GOLDS|OK"},
                        {5, 0, 1000, "100|SUCCESS|You've puchased 1000 GOLDS|OK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    calls.clear();
    setCoins(c.coinsBefore);
    // The profile carries over from case to case. Without this reset the second case would find
    // the flag already set by the first.
    profile().SetPlayerPurchased(false);
    engine::InAppStore store(events, storeOptions());
    MarketController market(store, profile(), host());
    market.Init();
    settle();
    market.OnClickItem(c.row);
    settle();
    EXPECT_EQ(profile().GetInventory(), PlayerInventory(c.coinsAfter, 3));
    EXPECT_TRUE(profile().IsPlayerPurchased());
    EXPECT_EQ(calls, (std::vector<std::string>{"rows", "close", c.message}))
        << "the market closes before the message";
  }
  // Dropping the cached values makes the next read go to the stored profile.
  profile().ResetCaches();
  EXPECT_TRUE(profile().IsPlayerPurchased()) << "the flag is on disk";
}

TEST_F(MarketControllerTest, FailedPurchaseNamesTheReasonAndLeavesTheCoins) {
  struct Case {
    const char* name;
    std::optional<engine::PurchaseFailureReason> failWith;
    bool playerDeclines;
    const char* message;
  };
  // The first case sets no store failure, so the purchase fails through the player's refusal
  // alone; in the second the store itself turns it down.
  const Case cases[] = {
      {"cancelled", std::nullopt, true, "400|FAILURE!|Reason: UserCancelled|OK"},
      {"declined", engine::PurchaseFailureReason::PaymentDeclined, false,
       "400|FAILURE!|Reason: PaymentDeclined|OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    setCoins(40);
    engine::InAppStore::Options options = storeOptions();
    options.failPurchasesWith = c.failWith;
    engine::InAppStore store(events, options);
    if (c.playerDeclines) {
      // This confirmer gives no answer, which leaves the purchase pending until confirm(false)
      // below declines it.
      store.setConfirmer(
          [](const engine::InAppStore::PendingPurchase&) {});  // waits for the player
    }
    MarketController market(store, profile(), host());
    market.Init();
    settle();
    engine::LogCapture log;
    market.OnClickItem(2);
    if (c.playerDeclines) store.confirm(false);
    settle();
    EXPECT_EQ(profile().GetInventory(), PlayerInventory(40, 3));
    // A failed purchase must not mark the player as a buyer, since that flag also affects which
    // ads appear.
    EXPECT_FALSE(profile().IsPlayerPurchased());
    EXPECT_EQ(calls, (std::vector<std::string>{"rows", "close", c.message}));
  }
}

TEST_F(MarketControllerTest, ADestroyedMarketNoLongerHearsTheStore) {
  engine::InAppStore store(events, storeOptions());
  {
    // The inner block ends the market's life while the store lives on with its initialisation
    // still unanswered.
    MarketController market(store, profile(), host());
    market.Init();
  }
  settle();  // would call into the destroyed controller if it were still listening
  EXPECT_TRUE(calls.empty());
}

TEST(MarketSettingsTest, ProductIdsComeFromTheEnvironmentOnlyWhenAllSixAreGiven) {
  auto with = [](const char* value) {
    return [value](const char* name) -> const char* {
      return std::string(name) == "TARSEL_MARKET_PRODUCT_IDS" ? value : nullptr;
    };
  };
  EXPECT_EQ(MarketSettings::FromEnvironment(with("a,b,c,d,e,f")).productIds[5], "f");
  engine::LogCapture log;
  // A short list is not merged with the defaults: even the first id, which was given, falls back
  // to consumable01.
  EXPECT_EQ(MarketSettings::FromEnvironment(with("a,b,c")).productIds[0], "consumable01");
  // The empty third entry counts as missing although the commas make six fields.
  EXPECT_EQ(MarketSettings::FromEnvironment(with("a,b,,d,e,f")).productIds[2], "consumable03");
  EXPECT_TRUE(log.contains("TARSEL_MARKET_PRODUCT_IDS"));
}

}  // namespace
}  // namespace tarsel
