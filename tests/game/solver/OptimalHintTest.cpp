#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/profile/PlayerController.h"
#include "tests/game/solver/SolverTestSupport.h"

namespace tarsel {
namespace {

using namespace solvertest;

// A tap on the hint button names the next move of an optimal solution from
// the board as it stands, selects its entity and spends one hint; the move
// itself is left to the player.
TEST(OptimalHintTest, ATapNamesTheNextOptimalMoveFromTheBoardAsItStands) {
  struct Case {
    const char* moves;
    const char* hint;
  };
  const Case cases[] = {
      {"", "3,0:cw"},                // from the start: the first mirror first
      {"3,0:cw", "3,0:cw"},          // it needs a second turn
      {"3,0:cw 3,0:cw", "3,4:ccw"},  // then the second mirror
      {"3,4:ccw", "3,0:cw"},         // played out of order, the rest still follows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    const std::string moves = *c.moves ? std::string(" --moves \"") + c.moves + "\"" : "";
    const SimRun run = sim("--level-file " + fixturePath("two_mirrors.json") + moves +
                           " --then BtnHint --seconds 2");
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(run.report["hint"].is_object()) << run.report.dump();
    EXPECT_EQ(run.report["hint"]["move"], c.hint);
    EXPECT_EQ(run.report["hints"], 2) << "a fresh profile's three hints, one spent";
    EXPECT_EQ(run.report["state"], "STATE_PLAYING");
    EXPECT_EQ(run.report["movesLeft"], 3 - static_cast<int>(words(c.moves).size()));
  }
}

TEST(OptimalHintTest, WithNoHintLeftTheTapOffersTheMarketAndSpendsNothing) {
  std::string dir = (std::filesystem::temp_directory_path() / "tarsel-hint-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  PlayerController::ResetForDataDirectory(dir);
  PlayerController& profile = PlayerController::GetInstance();
  profile.SetInventory(PlayerInventory(5, 0));
  const SimRun run = sim("--level-file " + fixturePath("two_mirrors.json") + " --data-dir " + dir +
                         " --then BtnHint --seconds 2");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.report["hint"]["move"], nullptr);
  EXPECT_EQ(run.report["hint"]["problem"], "no hints left");
  EXPECT_EQ(run.report["hints"], 0);
  EXPECT_FALSE(run.report["openDialog"].is_null()) << "the market, or its no-network message";
}

TEST(OptimalHintTest, NoHintIsSpentWhenTheBoardCannotBeWon) {
  const SimRun run =
      sim("--level-file " + fixturePath("no_way.json") + " --then BtnHint --seconds 2");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.report["hint"]["problem"], "the level cannot be won from here");
  EXPECT_EQ(run.report["hints"], 3);
}

}  // namespace
}  // namespace tarsel
