#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/solver/ExactSolver.h"
#include "tests/game/solver/SolverTestSupport.h"

namespace tarsel {
namespace {

using namespace solvertest;

// Small boards whose answers are known by hand.
TEST(ExactSolverTest, FindsTheKnownOptimumOfSmallBoards) {
  struct Case {
    const char* file;
    std::optional<int> optimum;
    const char* moves;  // the first optimal solution in the search's order
  };
  const Case cases[] = {
      // The source turns once, clockwise, up its column into the plant.
      {"one_move.json", 1, "3,0:cw"},
      // The first mirror needs two turns to send the beam north (one would
      // send it straight back), the second one turn to send it east.
      {"two_mirrors.json", 3, "3,0:cw 3,0:cw 3,4:ccw"},
      // The stone leaves the row sideways; along the row it still blocks.
      {"push.json", 1, "2,2:+z"},
      // The same turn onto a plant in ice: the beam counts the ice down for
      // a few physics steps before the melt starts, and the move lasts until
      // the plant has grown.
      {"ice_plant.json", 1, "3,0:cw"},
      // Obsidian stands between the source and the plant whatever it faces.
      {"no_way.json", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SolverResult r = Solve(fixture(c.file), {});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.exhausted);
    EXPECT_EQ(r.optimum, c.optimum);
    EXPECT_EQ(joined(r.moves), c.moves);
    if (c.optimum) {
      EXPECT_EQ(static_cast<int>(r.moves.size()), *c.optimum);
      const SimRun run =
          sim("--level-file " + fixturePath(c.file) + " --moves \"" + joined(r.moves) + "\"");
      ASSERT_EQ(run.status, 0);
      EXPECT_EQ(run.report["dialog"]["kind"], "LevelSuccess");
    }
  }
}

TEST(ExactSolverTest, AnUnsolvableBoardIsSearchedToItsLastBoard) {
  // The source's eight headings are all the boards there are: turning on
  // comes back to a known one, so the search ends with every one seen once.
  const SolverResult r = Solve(fixture("no_way.json"), {});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.optimum);
  EXPECT_EQ(r.states, 8);
  EXPECT_EQ(r.movesAvailable, 6) << "3 moves and 3 bonus moves";
}

TEST(ExactSolverTest, TheAnswerDoesNotDependOnTheNumberOfProcesses) {
  SolverOptions one, three;
  one.threeStars = three.threeStars = true;
  three.jobs = 3;
  const SolverResult a = Solve(fixture("two_mirrors.json"), one);
  const SolverResult b = Solve(fixture("two_mirrors.json"), three);
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.threeStarMoves, b.threeStarMoves);
  EXPECT_EQ(a.states, b.states);
  EXPECT_EQ(a.boardsSettled, b.boardsSettled);
  // And the same again.
  const SolverResult c = Solve(fixture("two_mirrors.json"), three);
  EXPECT_EQ(c.moves, a.moves);
  EXPECT_EQ(c.states, a.states);
}

TEST(ExactSolverTest, SolvesTheBoardThatStartMovesLeaveAndKeepsToTheMoveLimit) {
  std::string error;
  SolverOptions after;
  after.start = *parseMoves("3,0:cw", error);
  const SolverResult r = Solve(fixture("two_mirrors.json"), after);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.optimum, 2);
  EXPECT_EQ(joined(r.moves), "3,0:cw 3,4:ccw");
  EXPECT_EQ(r.movesAvailable, 5);

  SolverOptions short2;
  short2.maxMoves = 2;
  const SolverResult none = Solve(fixture("two_mirrors.json"), short2);
  ASSERT_EQ(none.error, "");
  EXPECT_FALSE(none.optimum) << "three moves are needed";
  EXPECT_EQ(none.maxMoves, 2);
}

TEST(ExactSolverTest, ABoardThatCannotBePlayedIsAnError) {
  std::string error;
  SolverOptions refused;
  refused.start = *parseMoves("1,1:cw", error);  // obsidian does not turn
  EXPECT_NE(Solve(fixture("two_mirrors.json"), refused).error.find("refused"), std::string::npos);
  EXPECT_NE(Solve(LevelSource{0, "{not json", "broken.json"}, {}).error, "");
  EXPECT_NE(Solve(LevelSource{999, "", ""}, {}).error, "");
}

}  // namespace
}  // namespace tarsel
