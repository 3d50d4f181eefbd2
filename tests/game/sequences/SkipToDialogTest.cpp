// A tap on the won board, while it waits for its success dialog, opens the
// dialog at once; without one the dialog keeps its own time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/Scripts/GameController/GameController.h"
#include "tests/game/sequences/SequenceFixture.h"

namespace tarsel {
namespace {

using testing_sequences::SequenceFixture;

class SkipToDialogTest : public SequenceFixture {
 protected:
  // Plays the fixture level whose plant is lit from the start until its
  // fruit are in and the camera pulls back, half a second into the wait.
  void WinAndWaitForTheOutro() {
    std::ifstream in(std::string(TARSEL_FIXTURE_DIR) + "/levels/won_while_entering.json");
    Play(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(host.advanceUntil(
        [this] { return shared().GetCurrentState() == GameSharedData::STATE_COMPLETED_SUCCESS; },
        10));
    // Fruit flight and bonus stars, then the camera's outro: the wait begins.
    ASSERT_TRUE(host.advanceUntil([this] { return controller->IsSuccessDialogPending(); }, 15));
    host.advanceSeconds(0.5);
    ASSERT_TRUE(controller->openedDialogs.empty());
  }
  bool SuccessOpen() const { return !controller->openedDialogs.empty(); }
};

TEST_F(SkipToDialogTest, ATapOpensTheSuccessDialogAtOnce) {
  WinAndWaitForTheOutro();
  host.tap({540, 960});
  host.advanceFrames(2);
  ASSERT_TRUE(SuccessOpen());
  EXPECT_EQ(controller->openedDialogs.size(), 1u);
  // The scheduled opening does not open it a second time.
  host.advanceSeconds(8);
  EXPECT_EQ(controller->openedDialogs.size(), 1u);
}

TEST_F(SkipToDialogTest, WithoutATapTheDialogWaitsItsTime) {
  WinAndWaitForTheOutro();
  host.advanceSeconds(4);
  EXPECT_FALSE(SuccessOpen());
  host.advanceSeconds(2);
  EXPECT_TRUE(SuccessOpen());
}

}  // namespace
}  // namespace tarsel
