#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameController/Ui/LevelFailedDialog.h"
#include "game/Scripts/GameController/Ui/LevelSuccessDialog.h"
#include "game/kit/MessageDialogController.h"
#include "game/level/GameLevel.h"
#include "tests/game/dialogs/DialogFixture.h"

namespace tarsel::testing_dialogs {
namespace {

using Menus = std::vector<int32_t>;

class ResultDialogsTest : public DialogFixture {
 protected:
  void SetUp() override {
    // The status sits in a shared object, so it is set for each test rather than taken as found.
    engine::PlatformServices::shared().reachability().setStatus(
        engine::Reachability::Status::ViaLocalArea);
  }
  // The level lost as the out-of-moves check loses it.
  void LoseOutOfMoves() {
    shared().movesLeft = 0;
    shared().bonusMovesLeft = 0;
    // The reason comes before the failure, because it decides what the dialog offers: this one
    // shows BtnExtraMoves, leaving by the exit does not.
    controller->SetFailReason(GameFailReason::NO_MORE_MOVES);
    controller->OnLevelFailed();
  }
  // False for a missing node as well as a hidden one.
  bool Shown(const char* name) {
    engine::Node* n = controller->canvas->findDescendant(name);
    return n && n->activeInHierarchy();
  }
};

TEST_F(ResultDialogsTest, ExitConfirmationStacksUnderAMessageAndTheBackKeyClosesOnlyTheTop) {
  Play(2);
  hud().OnCLickConfirmExit();
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_CONFIRM_EXIT);
  hud().OnShowMessageDialog("Title", "Body", "OK");
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MESSAGE);
  EXPECT_EQ(hud().menuBackstack, (Menus{GameUiHelper::MENU_MAIN, GameUiHelper::MENU_CONFIRM_EXIT}));
  host.advanceFrames(2);
  EXPECT_TRUE(Shown("ImgBlackBg")) << "a dialog is open: the backdrop is up";

  shared().backKeyHeld = true;
  host.advanceFrames(1);
  // Released after one frame, so the single close below comes from one press; the message goes and
  // the confirmation under it comes back up.
  shared().backKeyHeld = false;
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_CONFIRM_EXIT) << "one frame closes one dialog";
  EXPECT_EQ(hud().menuBackstack, (Menus{GameUiHelper::MENU_MAIN}));

  // Confirming the exit fails the level: the failure dialog takes the
  // confirmation's place, with only the board under it.
  controller->SetFailReason(GameFailReason::HIT_EXIT_BUTTON);
  controller->OnLevelFailed();
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_LEVEL_FAILEED);
  EXPECT_EQ(hud().menuBackstack, (Menus{GameUiHelper::MENU_MAIN}));
  host.advanceSeconds(1);
  EXPECT_FALSE(Shown("BtnExtraMoves")) << "leaving by the exit never offers moves";
  EXPECT_TRUE(hud().requestedScene.empty());

  // From here the key stays held, so the last check also covers frames with only the board left.
  shared().backKeyHeld = true;
  host.advanceFrames(1);
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN);
  EXPECT_EQ(hud().requestedScene, "ScMain") << "closing the failure dialog leaves the level";
  host.advanceFrames(3);
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN) << "held on with nothing open: no harm";
}

TEST_F(ResultDialogsTest, ExtraMovesCostFourCoinsAndWithFewerOpenTheMarket) {
  struct Case {
    int32_t coins;
    bool bought;
  };
  // One case on each side of the price: 4 coins pay and leave 0, 3 coins stay untouched.
  for (const Case c : {Case{4, true}, Case{3, false}}) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins");
    Play(2);
    profile().SetInventory(PlayerInventory(c.coins, 0));
    LoseOutOfMoves();
    ASSERT_TRUE(Press("BtnExtraMoves"));
    host.advanceFrames(1);
    EXPECT_EQ(profile().GetInventory().coins, c.bought ? 0 : c.coins);
    if (c.bought) {
      EXPECT_EQ(shared().GetTotalMovesLeft(), 2);
      EXPECT_TRUE(shared().IsCurrentStatePlaying());
      EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN);
      EXPECT_TRUE(hud().requestedScene.empty()) << "bought moves keep the player in the level";
      host.advanceSeconds(1);
      EXPECT_FALSE(Shown("DialogLevelFailed"));
    } else {
      EXPECT_EQ(shared().GetTotalMovesLeft(), 0);
      EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MARKET);
      // The failure dialog waits under the market instead of being closed.
      EXPECT_EQ(hud().menuBackstack,
                (Menus{GameUiHelper::MENU_MAIN, GameUiHelper::MENU_LEVEL_FAILEED}));
    }
  }
}

TEST_F(ResultDialogsTest, FailureDialogStacksItsRowsWithoutAnEmptyGap) {
  Play(2);
  LoseOutOfMoves();
  host.advanceSeconds(3);
  // Top and bottom of a shown object on screen, in pixels.
  auto span = [&](const char* name) {
    engine::Node* node = controller->canvas->findDescendant(name);
    EXPECT_TRUE(node && node->activeInHierarchy()) << name;
    auto corners = node ? host.runtime().ui().screenCorners(*node) : std::nullopt;
    EXPECT_TRUE(corners) << name;
    std::pair<float, float> ys{1e9f, -1e9f};
    if (corners)
      for (const auto& c : *corners)
        ys = {std::min(ys.first, c.y), std::max(ys.second, c.y)};
    return ys;
  };
  const auto reason = span("TxtLevelFailedReason");
  const auto extra = span("BtnExtraMoves");
  const auto retry = span("BtnTryAgain");
  const auto panel = span("Panel");
  // The rows run reason, extra moves, try again, whichever way the screen's y points.
  const bool down = reason.first < extra.first;
  const float above = down ? extra.first - reason.second : reason.first - extra.second;
  const float below = down ? retry.first - extra.second : extra.first - retry.second;
  EXPECT_GT(above, 0.0f) << "the reason and the extra-moves button overlap";
  EXPECT_GT(below, 0.0f) << "the extra-moves button and try again overlap";
  EXPECT_LE(below, 1.5f * above) << "an empty band between the extra-moves button and try again";
  EXPECT_LE(panel.first, std::min(reason.first, retry.first));
  EXPECT_GE(panel.second, std::max(reason.second, retry.second)) << "every row inside the panel";
}

TEST_F(ResultDialogsTest, SuccessCountsSevenOfTenFruitThenTwoStarsOneASecond) {
  Play(2);
  shared().fruitsTotal = 10;
  const int index = profile().GetCurrentLevelIndex();
  hud().OnClickSuccess(10, 7, 3, 2);
  LevelSuccessDialog& dialog = *hud().levelSuccessDialog;
  EXPECT_EQ(dialog.txFruitCountMax->text, "/10");
  for (const engine::Text* count : {dialog.txFruitCount, dialog.txFruitCountMax})
    EXPECT_EQ(count->color, engine::Color::white())
        << count->text << " must read on the dark panel";
  EXPECT_EQ(profile().GetCurrentLevelIndex(), index + 1) << "the result is stored on showing";
  auto stats = profile().GetLevelStats(index);
  ASSERT_TRUE(stats);
  EXPECT_EQ(*stats, LevelStats(10, 7, 3, 2));

  // When each figure first shows, in seconds after the dialog opened.
  std::vector<double> fruitAt, starAt;
  double readyAt = -1;
  const double start = host.elapsedSeconds();
  std::string lastFruit = dialog.txFruitCount->text;
  int starsShown = 0;
  host.advanceUntil(
      [&] {
        const double t = host.elapsedSeconds() - start;
        if (dialog.txFruitCount->text != lastFruit) {
          lastFruit = dialog.txFruitCount->text;
          fruitAt.push_back(t);
        }
        int stars = 0;
        for (const auto& slot : dialog.starList)
          stars += slot->IsStarShown();
        if (stars > starsShown) starAt.push_back(t);
        starsShown = stars;
        if (dialog.currentState == LevelSuccessDialog::STATE_READY && readyAt < 0) readyAt = t;
        return readyAt >= 0;
      },
      6);
  EXPECT_EQ(lastFruit, "7");
  const double frame = host.runtime().clock().targetFramePeriod() + 1e-6;
  ASSERT_EQ(fruitAt.size(), 7u);
  for (size_t k = 0; k < fruitAt.size(); ++k)
    EXPECT_NEAR(fruitAt[k], 0.75 + 0.05 * k, frame) << "fruit " << k + 1;
  ASSERT_EQ(starAt.size(), 2u);
  EXPECT_NEAR(starAt[0], 0.75 + 0.05 * 7, frame);
  EXPECT_NEAR(starAt[1], starAt[0] + 1.0, frame);
  EXPECT_NEAR(readyAt, starAt[1] + 1.0, frame);
  EXPECT_TRUE(dialog.starList[2]->tStarBase->activeInHierarchy()) << "slot 3: an empty base";
  EXPECT_FALSE(dialog.starList[2]->IsStarShown());
}

TEST_F(ResultDialogsTest, RestartAfterSuccessReplaysTheLevelAndSendsTheLastVerdictOnce) {
  Play(2);
  const int index = profile().GetCurrentLevelIndex();
  const std::string name = controller->gameLevel->levelName;
  hud().OnClickSuccess(3, 3, 3, 1);
  // Set after the dialog exists and before any tap, so the verdicts and the restart land in the
  // test's own file.
  hud().levelSuccessDialog->analytics = &Analytics();
  ASSERT_TRUE(Press("BtnPositive"));
  ASSERT_TRUE(Press("BtnNegative"));
  ASSERT_TRUE(Press("BtnRestartLevel"));
  host.advanceFrames(1);

  EXPECT_EQ(profile().GetCurrentLevelIndex(), index);
  EXPECT_EQ(controller->gameLevel->levelName, name);
  EXPECT_EQ(hud().currentMenu, GameUiHelper::MENU_MAIN);
  auto feedback = Sent("Level_Feedback");
  // Two verdicts were tapped but one event went out, holding the later one.
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_NE(feedback[0].dump().find("Negative"), std::string::npos) << feedback[0].dump();
  EXPECT_EQ(Sent("Level_Restart").size(), 1u);
  EXPECT_NE(hud().levelSuccessDialog->analytics, &Analytics()) << "the reload built new dialogs";
  EXPECT_EQ(hud().levelSuccessDialog->feedbackType, FeedbackType::Undefined);
}

}  // namespace
}  // namespace tarsel::testing_dialogs
