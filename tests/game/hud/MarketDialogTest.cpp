/*
 * Takes a market dialog from construction to the store's answer, on a small node tree built by
 * hand. The store reports through PlatformEvents, so nothing arrives until the test pumps: the
 * first pump brings the rows, later ones the result of the purchase. The profile then shows
 * whether coins were added, and the recording host shows what the dialog asked for and in which
 * order.
 */
#include "game/Scripts/Menu/Dialogs/MarketDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InAppStore.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/profile/PlayerController.h"
#include "tests/game/profile/ProfileTestSupport.h"

namespace tarsel {
namespace {

// Records what the market asks of its host.
struct RecordingHost : ChildMenuListener {
  // Each recorded request becomes a short word, so a whole run can be compared as one list.
  void OnClickNoLife() override { calls.push_back("no-life"); }
  void OnClickMarket() override { calls.push_back("market"); }
  void OnClickMenuClose() override { calls.push_back("close"); }
  // This overload leaves no entry in calls, and neither does LoadMenuScene.
  void OnShowMessageDialog(std::string_view, std::string_view, std::string_view) override {}
  void OnShowMessageDialog(int32_t id, std::string_view title, std::string_view message,
                           std::string_view button) override {
    // Joins the parts as "id title | message | button", the form in which Purchase::message is
    // written.
    calls.push_back(std::to_string(id) + " " + std::string(title) + " | " + std::string(message) +
                    " | " + std::string(button));
  }
  void LoadMenuScene() override {}
  // Kept in call order, so comparing the list checks the order too.
  std::vector<std::string> calls;
};

// An empty failure lets the purchase succeed. coinsAfter is the resulting total, not the gain.
struct Purchase {
  std::optional<engine::PurchaseFailureReason> failure;
  int coinsAfter;
  std::string message;
};

class MarketDialogTest : public testing::ProfileDirectoryTest,
                         public ::testing::WithParamInterface<Purchase> {
 protected:
  // Builds the nodes the dialog looks up by name. They must be there before a MarketDialog is
  // constructed, because it fills in the title at once.
  MarketDialogTest() {
    dialog = scene.createNode("MenuMarket");
    dialog->createChild("TxtTitle")->addComponent<engine::Text>();
    dialog->createChild("BtnClose")->addComponent<engine::Button>();
    content = dialog->createChild("Scroll View")->createChild("Content");
    // Six rows, one for each item on sale; they are numbered from 0.
    for (int k = 0; k < 6; ++k) {
      engine::Node* row = content->createChild("Item" + std::to_string(k));
      row->createChild("TxtReward")->addComponent<engine::Text>();
      row->createChild("BtnBuy")->addComponent<engine::Button>();
      row->createChild("TxtPrice")->addComponent<engine::Text>();
    }
  }
  std::string Row(int k, const char* name) {
    return content->findChild("Item" + std::to_string(k))
        ->findChild(name)
        ->getComponent<engine::Text>()
        ->text;
  }

  // The scene owns the nodes that dialog and content point to.
  engine::Scene scene{"ScMain"};
  engine::Node* dialog = nullptr;
  engine::Node* content = nullptr;
  engine::PlatformEvents events;
  RecordingHost host;
};

TEST_P(MarketDialogTest, PurchaseThroughTheRowAddsCoinsOrLeavesThem) {
  const Purchase& c = GetParam();
  engine::InAppStore::Options options;
  // Product ids count from 01 while rows count from 0, so consumable04 is priced in row 3.
  options.prices["consumable04"] = {2.99, "EUR"};
  options.failPurchasesWith = c.failure;
  engine::InAppStore store(events, options);
  PlayerController& profile = PlayerController::GetInstance();
  // Changes a copy and writes it back. The copy stays around to show later that the hints were not
  // touched.
  PlayerInventory inventory = profile.GetInventory();
  inventory.coins = 40;
  profile.SetInventory(inventory);

  MarketDialog market(dialog, profile, nullptr, nullptr, &host, &store);
  EXPECT_EQ(dialog->findChild("TxtTitle")->getComponent<engine::Text>()->text, "MARKET");
  EXPECT_FALSE(content->activeSelf()) << "no rows before the store is ready";
  // Delivers the store's ready event, after which the dialog fills and shows the rows.
  events.pump(1);
  ASSERT_TRUE(content->activeSelf());
  ASSERT_EQ(market.Rows().size(), 6u);
  EXPECT_EQ(Row(3, "TxtReward"), "x250");
  EXPECT_EQ(Row(3, "TxtPrice"), "2.99 EUR");
  EXPECT_EQ(Row(5, "TxtReward"), "x1000");

  ASSERT_TRUE(content->findDescendant("Item3")
                  ->findChild("BtnBuy")
                  ->getComponent<engine::Button>()
                  ->click());
  EXPECT_EQ(profile.GetInventory().coins, 40) << "nothing before the store answers";
  // One second in ten steps, long enough for the store's answer to arrive.
  for (int i = 0; i < 10; ++i)
    events.pump(0.1);
  EXPECT_EQ(profile.GetInventory().coins, c.coinsAfter);
  EXPECT_EQ(profile.GetInventory().hints, inventory.hints);
  // A failed purchase must not mark the player as a buyer.
  EXPECT_EQ(profile.IsPlayerPurchased(), !c.failure.has_value());
  // The market closes first and the message follows, for success and failure alike.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"close", c.message}));
}

// Row 3 pays 250 coins, so 40 + 250 = 290. Both failures leave the 40 and name their reason in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarketDialogTest,
    ::testing::Values(Purchase{std::nullopt, 290, "100 SUCCESS | You've puchased 250 GOLDS | OK"},
                      Purchase{engine::PurchaseFailureReason::UserCancelled, 40,
                               "400 FAILURE! | Reason: UserCancelled | OK"},
                      Purchase{engine::PurchaseFailureReason::PaymentDeclined, 40,
                               "400 FAILURE! | Reason: PaymentDeclined | OK"}));

}  // namespace
}  // namespace tarsel
