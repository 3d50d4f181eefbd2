#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "tests/game/controls/ControlsFixture.h"

namespace tarsel {
namespace {

using testing_controls::ControlsFixture;
using testing_controls::Item;
using testing_controls::LevelText;
using Type = EntityTypeEnum;
using Arrows = std::set<std::string>;

// The resting place need not be the entity's cell: on level 36 the mirror is at (2, 2) and the
// hand waits at (4, 0). The taught set can hold more than the action, as on level 3, where left
// stays open beside forward.
struct LessonCase {
  int level;
  Type type;
  int x, z;            // the entity the lesson is about
  float restX, restZ;  // where the hand waits
  Arrows taught;       // all the tutorial offers
  std::string action;  // the arrow it teaches
  Arrows afterwards;   // offered once the lesson is learnt
};

void PrintTo(const LessonCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class TutorialTest : public ControlsFixture, public ::testing::WithParamInterface<LessonCase> {
 protected:
  engine::Node* BoardHand() { return tutorial().tTutorialInGame; }
  void ExpectHandAt(float x, float z) {
    // Keeps a null hand from being dereferenced below. It leaves only this helper; the calling
    // test goes on.
    ASSERT_NE(BoardHand(), nullptr);
    EXPECT_TRUE(BoardHand()->activeInHierarchy());
    EXPECT_TRUE(tutorial().tutorialActive);
    EXPECT_NEAR(BoardHand()->position().x, x, 1e-4);
    EXPECT_NEAR(BoardHand()->position().y, TutorialHelper::DEFAULT_Y, 1e-4);
    EXPECT_NEAR(BoardHand()->position().z, z, 1e-4);
  }
  void ExpectNoHand() {
    // Asks for the hand itself to be switched off, where ExpectHandAt needs its parents on as
    // well.
    EXPECT_FALSE(BoardHand()->activeSelf());
    EXPECT_FALSE(tutorial().tutorialActive);
  }
  std::string LevelOf(const LessonCase& c) { return LevelText(c.level, 6, Item(c.type, c.x, c.z)); }
};

TEST_P(TutorialTest, HandShowsTheOneArrowToTakeUntilItIsTaken) {
  const LessonCase& c = GetParam();
  Play(c.level, LevelOf(c));
  EntityController* entity = EntityAt(c.x, c.z);
  ASSERT_NE(entity, nullptr);
  ExpectHandAt(c.restX, c.restZ);
  host.advanceFrames(1);
  const engine::Vec3 toCamera =
      (tutorial().camera->position() - BoardHand()->position()).normalized();
  // For unit vectors 0.999 allows about 2.6 degrees between them.
  EXPECT_GT(engine::Vec3::dot(BoardHand()->forward(), toCamera), 0.999f) << "it faces the player";

  Tap(entity);
  EXPECT_EQ(Offered(), c.taught);
  engine::Node* arrow = host.scene().find("PrefabMap")->findDescendant(c.action);
  ASSERT_NE(arrow, nullptr);
  ExpectHandAt(arrow->position().x, arrow->position().z);

  // Letting go puts the hand back where it waits.
  TapAt({4, -0.5f, 4});
  EXPECT_FALSE(entity->selectable->isSelected());
  EXPECT_TRUE(Offered().empty());
  ExpectHandAt(c.restX, c.restZ);

  // The tap beside the entity dropped the selection, so it has to be selected again before an
  // arrow can be taken.
  Tap(entity);
  TapArrow(c.action);
  // Set by the tap itself, before Settle lets the move finish.
  EXPECT_TRUE(tutorial().bypassTutorial);
  ExpectNoHand();
  Settle();
  EXPECT_EQ(Offered(), c.afterwards) << "no more restrictions";
  ExpectNoHand();
  // Dropping the selection used to bring the hand back; after the lesson it must not.
  shared().ResetSelections();
  ExpectNoHand();

  // Playing the level again starts the lesson again.
  Reload(c.level, LevelOf(c));
  EXPECT_FALSE(tutorial().bypassTutorial);
  ExpectHandAt(c.restX, c.restZ);
}

// Level 3 traced: at (1, 0) the border closes backward and the tutorial holds back right, leaving
// forward and left. The push forward takes the stone off the edge row and ends the lesson, so all
// four are offered.
INSTANTIATE_TEST_SUITE_P(
    Lessons, TutorialTest,
    ::testing::Values(LessonCase{1,
                                 Type::MIRROR,
                                 3,
                                 0,
                                 3,
                                 0,
                                 {"RotateRight"},
                                 "RotateRight",
                                 {"RotateLeft", "RotateRight"}},
                      LessonCase{36,
                                 Type::MIRROR,
                                 2,
                                 2,
                                 4,
                                 0,
                                 {"RotateRight"},
                                 "RotateRight",
                                 {"RotateLeft", "RotateRight"}},
                      // The border ring is behind the stone.
                      LessonCase{3,
                                 Type::STONE,
                                 1,
                                 0,
                                 1,
                                 0,
                                 {"ArrowForward", "ArrowLeft"},
                                 "ArrowForward",
                                 {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}},
                      LessonCase{16,
                                 Type::STONE,
                                 1,
                                 2,
                                 2,
                                 2,
                                 {"ArrowRight"},
                                 "ArrowRight",
                                 {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"}}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

class LessonEdgeTest : public ControlsFixture {};

// The shipped first lessons, as a new player meets them. Level 3's stone has
// the light source on its left and the border ring behind it.
TEST_F(LessonEdgeTest, ShippedLessonsCanBeTakenAsTheHandShows) {
  struct Case {
    int level;
    int x, z;  // where the hand starts, on the entity to use
    Arrows taught;
    const char* action;
  };
  const Case cases[] = {{1, 3, 0, {"RotateRight"}, "RotateRight"},
                        {3, 1, 0, {"ArrowForward"}, "ArrowForward"},
                        {36, 4, 0, {"RotateRight"}, "RotateRight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    EXPECT_TRUE(tutorial().tTutorialInGame->activeSelf());
    EntityController* entity = EntityAt(c.x, c.z);
    ASSERT_NE(entity, nullptr);
    const int moves = shared().GetTotalMovesLeft();
    Tap(entity);
    EXPECT_EQ(Offered(), c.taught);
    TapArrow(c.action);
    Settle();
    EXPECT_TRUE(tutorial().bypassTutorial);
    EXPECT_FALSE(tutorial().tTutorialInGame->activeSelf());
    EXPECT_EQ(shared().GetTotalMovesLeft(), moves - 1);
  }
}

TEST_F(LessonEdgeTest, TappingForwardOnLevelThreeTeachesItEvenWhenBlocked) {
  // Obsidian in front of the stone: forward is taken and the tutorial holds
  // back the right push, yet tapping forward is the lesson.
  Play(3, LevelText(3, 6, Item(Type::STONE, 1, 1) + "," + Item(Type::OBSIDIAN, 1, 2)));
  EntityController* stone = EntityAt(1, 1);
  ASSERT_NE(stone, nullptr);
  Tap(stone);
  EXPECT_EQ(Offered(), (std::set<std::string>{"ArrowLeft", "ArrowBackward"}));
  // Called directly, since a blocked arrow is not offered and cannot be tapped. Nothing moves, yet
  // the lesson counts as learnt.
  direction().MoveForward();
  EXPECT_FALSE(direction().IsMoving());
  EXPECT_TRUE(tutorial().bypassTutorial);
  EXPECT_FALSE(tutorial().tTutorialInGame->activeSelf());
}

TEST_F(LessonEdgeTest, OtherLevelsShowNoHand) {
  for (int level : {2, 5, 37}) {
    SCOPED_TRACE(level);
    // The mirror stands where level 1 has its own, so the missing hand comes from the level number
    // and not from the board.
    Play(level, LevelText(level, 6, Item(Type::MIRROR, 3, 0)));
    EntityController* mirror = EntityAt(3, 0);
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(tutorial().tTutorialInGame->activeSelf());
    Tap(mirror);
    EXPECT_EQ(Offered(), (std::set<std::string>{"RotateLeft", "RotateRight"}));
    TapAt({4, -0.5f, 4});
    EXPECT_FALSE(tutorial().tTutorialInGame->activeSelf());
    EXPECT_FALSE(tutorial().tutorialActive);
  }
}

}  // namespace
}  // namespace tarsel
