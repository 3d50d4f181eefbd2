// The hands of the tutorial levels on the shipped scene: which one shows
// when play begins, on which level (the number in the level's short name),
// that it has a shape to see, and that the hint button sends the screen
// hand away.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "tests/game/sequences/SequenceFixture.h"

namespace tarsel {
namespace {

using testing_sequences::SequenceFixture;

struct HandCase {
  int level;
  bool boardHand, screenHand;
  float x, z;  // the board hand's cell
};

class TutorialHandTest : public SequenceFixture, public ::testing::WithParamInterface<HandCase> {};

bool HasShape(const engine::Node* node) {
  if (node->getComponent<engine::MeshRenderer>()) return true;
  for (const engine::Node* child : node->children()) {
    if (HasShape(child)) return true;
  }
  return false;
}

TEST_P(TutorialHandTest, TheLevelsHandShowsWhenPlayBeginsAndTheHintButtonSendsTheScreenHandAway) {
  const HandCase& c = GetParam();
  const std::string n = std::to_string(c.level);
  // No name: the HUD falls back to the level's number.
  Play(R"({"levelShortName": "lvl_)" + n +
       R"(", "levelName": "", "mapSize": 6, "moveCount": 5, "mapItemList": []})");
  TutorialHelper& tutorial = *shared().tutorialHelper;
  EXPECT_FALSE(tutorial.tTutorialInGame->activeSelf()) << "no hand during the enter sequence";
  EnterPlay();
  host.advanceFrames(2);

  engine::Node* board = tutorial.tTutorialInGame;
  engine::Node* screen = tutorial.tTutorialUi;
  EXPECT_EQ(board->activeInHierarchy(), c.boardHand);
  EXPECT_EQ(screen->activeInHierarchy(), c.screenHand);
  EXPECT_TRUE(HasShape(board) && HasShape(screen)) << "a hand with nothing to draw";
  if (c.boardHand) {
    EXPECT_NEAR(board->position().x, c.x, 1e-4f);
    EXPECT_NEAR(board->position().z, c.z, 1e-4f);
  }
  engine::Node* level = host.scene().find("TxtLevel");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getComponent<engine::Text>()->text, "Level " + n);

  engine::Node* hint = host.scene().find("BtnHint");
  ASSERT_NE(hint, nullptr);
  engine::PointerEventData press;
  press.kind = engine::PointerEventKind::Down;
  hint->getComponent<engine::PointerRelay>()->dispatch(press);
  EXPECT_FALSE(screen->activeInHierarchy()) << "the hint button was pressed";
  // The board hand waits for its own lesson.
  EXPECT_EQ(board->activeInHierarchy(), c.boardHand);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TutorialHandTest,
    ::testing::Values(HandCase{1, true, false, 3, 0}, HandCase{3, true, false, 1, 0},
                      HandCase{16, true, false, 2, 2}, HandCase{18, false, false, 0, 0},
                      HandCase{19, false, true, 0, 0}, HandCase{20, false, false, 0, 0},
                      HandCase{21, false, true, 0, 0}, HandCase{22, false, false, 0, 0},
                      HandCase{36, true, false, 4, 0}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace tarsel
