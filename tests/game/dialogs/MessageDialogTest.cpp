/*
 * Checks the message dialog on the running game scene: which button reports which id, when the
 * negative button shows, and what happens when a listener opens the next message from inside a
 * callback. The dialog is one per scene and Open reuses it, so each call also tests what the last
 * message left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "game/kit/MessageDialogController.h"
#include "game/kit/MessageDialogListener.h"
#include "tests/game/dialogs/DialogFixture.h"

namespace tarsel::testing_dialogs {
namespace {

// Records the buttons, and can answer one id by showing another message.
struct Listener : MessageDialogListener {
  MessageDialogController* dialog = nullptr;
  // No test uses id -1, so by default nothing chains.
  int32_t chainFrom = -1;
  std::vector<std::string> calls;
  void onDialogNegative(int32_t id) override { calls.push_back("negative " + std::to_string(id)); }
  void onDialogPositive(int32_t id) override {
    calls.push_back("positive " + std::to_string(id));
    // Runs inside the click: id 5 shows 6, and 6 no longer equals chainFrom, so the chain ends
    // there.
    if (id == chainFrom) dialog->setTitle("Second").setListener(this, id + 1).show();
  }
};

class MessageDialogTest : public DialogFixture {
 protected:
  MessageDialogController& Open(int32_t id, const char* negative = nullptr) {
    MessageDialogController* d = MessageDialogController::Get(controller->canvas);
    EXPECT_NE(d, nullptr);
    listener.dialog = d;
    d->setTitle("First").setMessage("Body").setPositive("OK");
    // Left unset rather than cleared, so that a button kept from the last message would show up.
    if (negative) d->setNegative(negative);
    d->setListener(&listener, id).show();
    return *d;
  }
  Listener listener;
};

TEST_F(MessageDialogTest, ButtonsReportTheirIdAndTheNegativeShowsOnlyWhenNamed) {
  Play(2);
  // Paused game: the dialog still opens and closes on real time.
  host.runtime().clock().setTimeScale(0);
  MessageDialogController& d = Open(6);
  host.advanceSeconds(0.2);
  EXPECT_EQ(d.state(), BaseCanvasDialog::STATE_VISIBLE);
  d.onClickPositive();
  host.advanceSeconds(0.2);
  EXPECT_EQ(d.state(), BaseCanvasDialog::STATE_GONE);
  EXPECT_FALSE(d.node()->activeSelf());
  host.runtime().clock().setTimeScale(1);

  Open(7);
  EXPECT_EQ(&d, MessageDialogController::Get(controller->canvas)) << "one per scene";
  EXPECT_FALSE(d.isNegativeShown());
  ASSERT_TRUE(Press("BtnClose"));
  // Closing by BtnClose reports as negative, even though this message has no negative button.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"positive 6", "negative 7"}));
  host.advanceSeconds(1);
  EXPECT_FALSE(d.node()->activeSelf());

  Open(8, "NO");
  EXPECT_TRUE(d.isNegativeShown());
  ASSERT_TRUE(Press("BtnNegative"));
  host.advanceSeconds(1);
  Open(9);
  EXPECT_FALSE(d.isNegativeShown()) << "the last message's negative button does not carry over";
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"positive 6", "negative 7", "negative 8"}));
}

TEST_F(MessageDialogTest, AListenerThatShowsANewMessageKeepsTheDialogOpen) {
  Play(2);
  listener.chainFrom = 5;
  MessageDialogController& d = Open(5);
  ASSERT_TRUE(Press("BtnPositive"));
  // Long enough for a close begun by the first tap to finish, were one still under way.
  host.advanceSeconds(1);
  EXPECT_EQ(d.state(), BaseCanvasDialog::STATE_VISIBLE);
  EXPECT_EQ(d.title(), "Second");
  EXPECT_EQ(d.dialogId, 6);
  ASSERT_TRUE(Press("BtnPositive"));
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"positive 5", "positive 6"}));
}

}  // namespace
}  // namespace tarsel::testing_dialogs
