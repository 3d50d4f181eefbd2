/*
 * Plays small made-up boards through simulated taps and checks what the turn and push controls
 * offer, what a move does and when it is paid for. A typical test writes a level with LevelText
 * and Item, starts it with Play, taps an entity to bring up its arrows, taps an arrow and lets
 * Settle run frames until nothing animates. The results are read from the entity's node, the set
 * of offered arrows and the counters in the shared data. Play has to come first, because the
 * controller and its shared data are only there once the scene has started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/input/SelectionSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "tests/game/controls/ControlsFixture.h"

namespace tarsel {
namespace {

using testing_controls::AngleBetween;
using testing_controls::ControlsFixture;
using testing_controls::HeadingOf;
using testing_controls::Item;
using testing_controls::LevelText;
using Type = EntityTypeEnum;
using Arrows = std::set<std::string>;

// Notes the moves left each time a turn starts or finishes.
struct RecordingReceiver : RotationReceiver {
  // Keeps a reference, so each call reads the counter as it stands at that moment.
  explicit RecordingReceiver(GameSharedData& shared) : shared(shared) {}
  GameSharedData& shared;
  std::vector<std::string> calls;
  void StartRotation() override {
    calls.push_back("start " + std::to_string(shared.GetTotalMovesLeft()));
  }
  void FinishRotation() override {
    calls.push_back("finish " + std::to_string(shared.GetTotalMovesLeft()));
  }
};

// Gives the plain tests a suite of their own, as googletest wants one fixture class per suite.
class ControlsTest : public ControlsFixture {};

// Eight steps of 45 degrees make a full circle, so the mirror must end on its first heading
// without tilt, having paid one move per step.
TEST_F(ControlsTest, EightRightTurnsBringTheMirrorBackAndCostEightMoves) {
  // 10 moves and, with no star on the board, 3 bonus moves.
  Play(7, LevelText(7, 10, Item(Type::MIRROR, 2, 2, 2)));
  EntityController* mirror = EntityAt(2, 2);
  ASSERT_NE(mirror, nullptr);
  RecordingReceiver receiver(shared());
  // The entity holds a plain pointer, so the receiver has to live through all the turns.
  mirror->rotationReceiver = &receiver;
  engine::Node* turning = mirror->node()->child(0);
  // Rotation 2 in the level entry is two 45-degree steps, hence 90.
  ASSERT_NEAR(HeadingOf(*turning), 90, 1e-3);

  Tap(mirror);
  EXPECT_EQ(Offered(), (Arrows{"RotateLeft", "RotateRight"}));
  EXPECT_EQ(rotation().GetTarget(), turning);
  for (int turn = 1; turn <= 8; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    TapArrow("RotateRight");
    EXPECT_TRUE(Offered().empty()) << "hidden while turning";
    // During the first turn this is still 13, and it drops to 12 only once the turn has settled.
    EXPECT_EQ(shared().GetTotalMovesLeft(), 13 - turn + 1) << "paid at the end, not the start";
    Settle();
    // The expected angle runs on past 360, up to 450 on the last turn; AngleBetween wraps it, so
    // 450 matches 90.
    EXPECT_NEAR(AngleBetween(HeadingOf(*turning), 90.0f + 45.0f * turn), 0, 1e-2);
    EXPECT_EQ(shared().GetTotalMovesLeft(), 13 - turn);
    // Back on the entity, turned with it, for the next turn.
    EXPECT_EQ(Offered(), (Arrows{"RotateLeft", "RotateRight"}));
    EXPECT_NEAR(AngleBetween(HeadingOf(*rotation().node()), HeadingOf(*turning)), 0, 1e-2);
  }
  EXPECT_NEAR(AngleBetween(HeadingOf(*turning), 90), 0, 1e-2);
  EXPECT_NEAR(turning->localEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(turning->localEulerAngles().z, 0, 1e-3);
  // The level's own moves are spent before the bonus: 10 - 8 leaves 2, and the 3 bonus moves are
  // untouched.
  EXPECT_EQ(shared().GetRawMovesLeft(), 2);
  EXPECT_EQ(shared().GetBonusMovesLeft(), 3);
  ASSERT_EQ(receiver.calls.size(), 16u);
  // Calls come in pairs, start at 2 * turn and finish right after it: "start 13", "finish 13",
  // "start 12" and so on.
  for (int turn = 0; turn < 8; ++turn) {
    const std::string moves = std::to_string(13 - turn);
    // The receiver resumes before the move is spent.
    EXPECT_EQ(receiver.calls[2 * turn], "start " + moves);
    EXPECT_EQ(receiver.calls[2 * turn + 1], "finish " + moves);
  }
}

TEST_F(ControlsTest, SecondTapDuringATurnIsIgnored) {
  Play(7, LevelText(7, 10, Item(Type::MIRROR, 2, 2)));
  EntityController* mirror = EntityAt(2, 2);
  ASSERT_NE(mirror, nullptr);
  engine::Node* turning = mirror->node()->child(0);

  // Again on the spot where the left arrow was, again on the mirror, and
  // the solver's own call.
  struct Case {
    const char* what;
    // Gets the spot of the left arrow as it was before the first tap; the cases that don't need it
    // ignore it.
    std::function<void(engine::Vec3 arrowWasAt)> second;
  };
  const Case cases[] = {
      {"arrow's place", [this](engine::Vec3 at) { TapAt(at); }},
      {"mirror", [&](engine::Vec3) { Tap(mirror); }},
      {"direct call", [this](engine::Vec3) { rotation().TurnLeft(); }},
  };
  // The cases share one scene, so heading and moves carry over: after the three turns they should
  // be down by 135 degrees and 3 moves.
  float heading = HeadingOf(*turning);
  int moves = shared().GetTotalMovesLeft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(mirror);
    // Read before the tap, since the arrow is hidden once the turn begins.
    const engine::Vec3 arrowAt = rotation().arrowLeft->position();
    TapArrow("RotateLeft");
    // A few frames put the second input inside the running turn, not in the same frame as the
    // first.
    host.advanceFrames(3);
    c.second(arrowAt);
    Settle();
    heading -= 45;
    EXPECT_NEAR(AngleBetween(HeadingOf(*turning), heading), 0, 1e-2) << "one turn only";
    EXPECT_EQ(shared().GetTotalMovesLeft(), --moves) << "one move only";
    EXPECT_FALSE(rotation().IsRotating());
    // The arrows come back after a turn, so the selection is dropped to start the next case
    // afresh.
    shared().ResetSelections();
  }
}

struct SurroundingsCase {
  // Also becomes the test's name, so two cases must still differ once the punctuation is replaced.
  const char* board;
  std::string neighbours;  // level entries around the stone at (1, 2)
  Arrows offered;
};

// googletest finds this by argument lookup and prints the board's name in failures; without it, it
// would dump the struct's raw bytes.
void PrintTo(const SurroundingsCase& c, std::ostream* os) {
  *os << c.board;
}

class PushArrowsTest : public ControlsFixture,
                       public ::testing::WithParamInterface<SurroundingsCase> {};

// The stone stands one cell in from the left edge, so its four neighbours are all on the board and
// only what the case puts there can take an arrow away.
TEST_P(PushArrowsTest, OnlyFreeDirectionsGetAnArrow) {
  const SurroundingsCase& c = GetParam();
  std::string items = Item(Type::STONE, 1, 2);
  // The comma is added only when something follows it, as a trailing one would not be valid JSON.
  if (!c.neighbours.empty()) items += "," + c.neighbours;
  Play(7, LevelText(7, 5, items));
  EntityController* stone = EntityAt(1, 2);
  ASSERT_NE(stone, nullptr);
  Tap(stone);
  EXPECT_TRUE(stone->selectable->isSelected());
  EXPECT_EQ(Offered(), c.offered);
  EXPECT_EQ(direction().node()->position(), stone->node()->position());
}

// Forward is +z and right is +x. In the second case the gap at (0, 2) takes away left and the wood
// at (1, 3) forward, which leaves right and backward.
INSTANTIATE_TEST_SUITE_P(
    Boards, PushArrowsTest,
    ::testing::Values(
        SurroundingsCase{"open", "", {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}},
        SurroundingsCase{"gap left, wood in front",
                         Item(Type::GAP, 0, 2) + "," + Item(Type::WOOD, 1, 3),
                         {"ArrowRight", "ArrowBackward"}},
        SurroundingsCase{"mirror right, obsidian behind",
                         Item(Type::MIRROR, 2, 2, 1) + "," + Item(Type::OBSIDIAN, 1, 1),
                         {"ArrowForward", "ArrowLeft"}},
        SurroundingsCase{"water and a diagonal stone do not block",
                         Item(Type::WATER_PUDDLE, 0, 2) + "," + Item(Type::STONE, 2, 3),
                         {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}}),
    [](const auto& info) {
      std::string name = info.param.board;
      // Test names may hold only letters, digits and underscores: "gap left, wood in front"
      // becomes "gap_left__wood_in_front". The cast is there because isalnum is undefined for
      // negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(ControlsTest, PushMovesOneCellAndAsksTheSurroundingsAgain) {
  // The border ring is on the stone's left, wood in front.
  Play(7, LevelText(7, 5, Item(Type::STONE, 0, 2) + "," + Item(Type::WOOD, 0, 3)));
  EntityController* stone = EntityAt(0, 2);
  ASSERT_NE(stone, nullptr);
  Tap(stone);
  EXPECT_EQ(Offered(), (Arrows{"ArrowRight", "ArrowBackward"}));

  // Blocked ways do nothing, even when asked directly.
  direction().MoveLeft();
  direction().MoveForward();
  // A refused push must not leave the control marked as moving, or the real push below would be
  // mixed up with it.
  EXPECT_FALSE(direction().IsMoving());
  EXPECT_FALSE(shared().IsAnyObjectAnimating());

  TapArrow("ArrowRight");
  EXPECT_TRUE(direction().IsMoving());
  EXPECT_TRUE(Offered().empty());
  Settle();
  EXPECT_NEAR(stone->node()->position().x, 1, 1e-4);
  EXPECT_NEAR(stone->node()->position().z, 2, 1e-4);
  EXPECT_EQ(shared().GetRawMovesLeft(), 4);
  // From (1, 2) nothing is in the way any more.
  EXPECT_EQ(Offered(), (Arrows{"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}));
  EXPECT_EQ(direction().node()->position(), stone->node()->position());
  // The record keeps the cell the level file gave.
  EXPECT_EQ(stone->entityInfo->x, 0);
}

TEST_F(ControlsTest, LastMoveBringsNoArrowsBackAndTheLevelFailsOnceAllIsStill) {
  // Three stars leave no bonus moves: one move in all. They wait for a light
  // that never comes, so none is picked up while the test runs.
  auto star = [](int x, int z) {
    std::string item = Item(Type::STAR, x, z);
    // Cuts off the entry's closing brace, appends the requirement and closes it again. No light
    // source is on this board, so kind 4 can't arrive.
    return item.substr(0, item.size() - 1) + R"(, "requirementList": [{"id": 4}]})";
  };
  Play(7, LevelText(7, 1,
                    Item(Type::STONE, 2, 2) + "," + Item(Type::MIRROR, 1, 1) + "," + star(4, 4) +
                        "," + star(3, 4) + "," + star(4, 3)));
  ASSERT_EQ(shared().GetTotalMovesLeft(), 1);
  shared().fruitsTotal = shared().fruitsLeft = 2;  // fruit still to come
  // The moves counter's pulse, as the scene carries it.
  auto* pulse = shared().gameUiHelper->txtMovesLeft->getComponent<engine::TweenAnimation>();
  ASSERT_NE(pulse, nullptr);
  EntityController* stone = EntityAt(2, 2);
  EntityController* mirror = EntityAt(1, 1);
  ASSERT_NE(stone, nullptr);
  ASSERT_NE(mirror, nullptr);

  Tap(stone);
  TapArrow("ArrowForward");
  EXPECT_FALSE(pulse->isPlaying());
  // Waits only for the push to end. Settle would go on until all animation is over and could miss
  // the short pulse checked next.
  ASSERT_TRUE(host.advanceUntil([&] { return !direction().IsMoving(); }, 2.0));
  EXPECT_TRUE(pulse->isPlaying()) << "the counter pulses as the move is spent";
  EXPECT_EQ(shared().GetTotalMovesLeft(), 0);
  EXPECT_TRUE(Offered().empty());
  EXPECT_FALSE(stone->selectable->isSelected());
  // The failure is already under way here, though the dialog is looked for only at the end.
  EXPECT_TRUE(shared().failedControlActive);
  // Lets the first pulse run out, so that a pulse seen after the next taps must come from them.
  host.advanceSeconds(0.3);
  EXPECT_FALSE(pulse->isPlaying());

  // Out of moves: a stone says so with the pulse, a mirror says nothing.
  Tap(mirror);
  EXPECT_TRUE(Offered().empty());
  EXPECT_FALSE(pulse->isPlaying());
  Tap(stone);
  EXPECT_TRUE(Offered().empty());
  EXPECT_TRUE(pulse->isPlaying());

  host.advanceSeconds(0.5);
  // Exactly one dialog, even though two entities were tapped while the failure was pending. The
  // assert also guards the index below.
  ASSERT_EQ(controller->openedDialogs.size(), 1u);
  EXPECT_EQ(controller->openedDialogs[0].kind, OpenedDialog::Kind::LevelFailed);
}

TEST_F(ControlsTest, OneEntityIsSelectedAtATime) {
  Play(7, LevelText(7, 5, Item(Type::MIRROR, 1, 2) + "," + Item(Type::STONE, 3, 2)));
  EntityController* mirror = EntityAt(1, 2);
  EntityController* stone = EntityAt(3, 2);
  ASSERT_NE(mirror, nullptr);
  ASSERT_NE(stone, nullptr);

  Tap(mirror);
  EXPECT_TRUE(mirror->selectable->isSelected());
  EXPECT_EQ(Offered(), (Arrows{"RotateLeft", "RotateRight"}));

  Tap(stone);
  EXPECT_FALSE(mirror->selectable->isSelected());
  EXPECT_TRUE(stone->selectable->isSelected());
  // Despite the name, this holds the entity selected just now, not the mirror before it.
  EXPECT_EQ(shared().previousSelection, stone->selectable);
  EXPECT_FALSE(rotation().node()->activeSelf()) << "the mirror's arrows are gone";
  EXPECT_EQ(Offered(), (Arrows{"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}));
  EXPECT_EQ(direction().node()->position(), stone->node()->position());

  // A reset has to clear both controls, targets and move sound key included, so that nothing of
  // the old selection is left for a later move.
  shared().ResetSelections();
  EXPECT_TRUE(Offered().empty());
  EXPECT_FALSE(stone->selectable->isSelected());
  EXPECT_EQ(direction().GetTarget(), nullptr);
  EXPECT_EQ(rotation().GetTarget(), nullptr);
  EXPECT_EQ(direction().sfxKeyMove, DirectionController::SFX_KEY_INVALID);
}

// Uses a turn and a push to show that the controls check the play state themselves and don't rely
// on their arrows being hidden.
TEST_F(ControlsTest, NothingMovesWhileTheLevelIsNotBeingPlayed) {
  Play(7, LevelText(7, 5, Item(Type::MIRROR, 1, 2) + "," + Item(Type::STONE, 3, 2)));
  struct Case {
    EntityController* entity;
    const char* arrow;
  };
  const Case cases[] = {{EntityAt(1, 2), "RotateRight"}, {EntityAt(3, 2), "ArrowRight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrow);
    ASSERT_NE(c.entity, nullptr);
    engine::Node* moving = c.entity->node()->child(0);
    const engine::Vec3 position = c.entity->node()->position();
    const float heading = HeadingOf(*moving);
    // The first case leaves the level in the failed state, so play is switched back on before the
    // next entity can be selected.
    shared().SetStatePlaying();
    Tap(c.entity);
    ASSERT_TRUE(Offered().count(c.arrow));
    // Whatever ends play (a win, a failure) may leave the arrows up for a frame.
    shared().SetStateFail();
    // TapArrow asserts that the arrow is still visible, so the tap does reach it and must be
    // turned down by the control.
    TapArrow(c.arrow);
    // Time passes before the checks so that a move started by mistake would show in the position,
    // the heading or the counter.
    host.advanceSeconds(0.6);
    EXPECT_EQ(c.entity->node()->position(), position);
    EXPECT_NEAR(AngleBetween(HeadingOf(*moving), heading), 0, 1e-3);
    EXPECT_FALSE(shared().IsAnyObjectAnimating());
    EXPECT_EQ(shared().GetRawMovesLeft(), 5);
    // And a new tap shows nothing.
    Tap(c.entity);
    EXPECT_TRUE(Offered().empty());
    EXPECT_FALSE(c.entity->selectable->isSelected());
  }
}

}  // namespace
}  // namespace tarsel
