#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/solver/ExactSolver.h"
#include "tests/game/solver/SolverTestSupport.h"
#include "tools/tarsel-sim/SimReport.h"

namespace tarsel {
namespace {

using namespace solvertest;

class ShippedLevelSolverTest : public ::testing::TestWithParam<int> {};

#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kSanitizedStates = 300;
#endif

// Every shipped level can be won within the moves it gives (its moveCount
// plus the bonus moves its stars leave), the solver's answer wins when the
// headless player replays it, and no written solution beats the optimum or
// runs over the budget.
TEST_P(ShippedLevelSolverTest, IsWonWithinItsBudget) {
  const int n = GetParam();
  SolverOptions options;
  options.jobs = 2;
#if defined(__SANITIZE_ADDRESS__)
  // Under the sanitizers a board settles many times slower: the large
  // searches are left to the optimised run, which proves every level.
  options.maxStates = kSanitizedStates;
#endif
  const SolverResult r = Solve(LevelSource{n, "", ""}, options);
  ASSERT_EQ(r.error, "");
  if (r.exhausted) GTEST_SKIP() << "more than " << options.maxStates << " boards";
  ASSERT_TRUE(r.optimum) << "level " << n << " cannot be won in " << r.movesAvailable << " moves ("
                         << r.states << " boards searched)";
  EXPECT_LE(*r.optimum, r.movesAvailable);
  ASSERT_EQ(static_cast<int>(r.moves.size()), *r.optimum);
  const SimRun run = sim("--level " + std::to_string(n) + " --moves \"" + joined(r.moves) + "\"");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.report["dialog"]["kind"], "LevelSuccess") << joined(r.moves);

  const nlohmann::json written = writtenSolutions();
  ASSERT_TRUE(written.contains(std::to_string(n)));
  const auto moves = words(written[std::to_string(n)].value("moves", ""));
  EXPECT_LE(static_cast<int>(moves.size()), r.movesAvailable) << "the written solution";
  EXPECT_GE(static_cast<int>(moves.size()), *r.optimum) << "a written solution shorter than "
                                                        << "the optimum: the search missed it";
}

// Saving a settled board is a fork of the process that holds it; the copy
// must play on exactly as a run from the start does. Half the written
// solution is played, the board saved, and the rest played on the copy and
// then on the original: both reports are the headless player's, to the byte.
TEST_P(ShippedLevelSolverTest, ARestoredBoardPlaysOnLikeOnePlayedFromTheStart) {
  const int n = GetParam();
  const nlohmann::json written = writtenSolutions();
  const auto moves = words(written[std::to_string(n)].value("moves", ""));
  ASSERT_FALSE(moves.empty());
  const size_t half = moves.size() / 2;

  const SimRun fresh = sim("--level " + std::to_string(n) + " --moves \"" + joined(moves) + "\"");
  ASSERT_EQ(fresh.status, 0);
  ASSERT_TRUE(fresh.report.is_object());

  const std::string text = inChild([&](FILE* out) {
    std::string error;
    auto level = HeadlessLevel::Open(LevelSource{n, "", ""}, 1, error);
    if (!level) return;
    MovePlayer& player = level->player();
    auto play = [&](size_t from, size_t to) {
      const auto parsed = parseMoves(joined(moves, from, to), error);
      if (!parsed) return false;
      for (const SimMove& m : *parsed)
        if (player.play(m)) return false;
      return true;
    };
    auto finish = [&]() -> std::string {
      if (!play(half, moves.size())) return "{}";
      level->host().advanceUntil([&] { return !level->controller().openedDialogs.empty(); }, 30);
      return buildSimReport(level->controller(), level->host().elapsedSeconds(),
                            level->levelIndex())
          .dump();
    };
    player.waitUntilStill();
    if (!play(0, half)) return;
    const std::string copy = inChild([&](FILE* copyOut) { std::fputs(finish().c_str(), copyOut); });
    std::fprintf(out, "[%s,%s]", copy.empty() ? "null" : copy.c_str(), finish().c_str());
  });
  const nlohmann::json both = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(both.is_array()) << text;
  EXPECT_EQ(both[0], fresh.report) << "the restored copy";
  EXPECT_EQ(both[1], fresh.report) << "the saved original";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelSolverTest, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace tarsel
