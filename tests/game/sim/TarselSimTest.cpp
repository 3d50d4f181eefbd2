#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct SimRun {
  int status = -1;
  std::string out;
};

// Runs the headless player as a level designer would, standard error folded in.
SimRun sim(const std::string& args, bool withStderr = false) {
  std::string cmd =
      std::string(TARSEL_BIN_DIR) + "/tarsel-sim " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  SimRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    run.out.append(buf.data(), n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

const std::string kFixtures = TARSEL_FIXTURE_DIR;

TEST(TarselSimTest, ReportsTheBoardOfAFiveByFiveLevel) {
  SimRun run = sim("--level-file " + kFixtures + "/levels/light_mirror_plant.json --seconds 0.5");
  ASSERT_EQ(run.status, 0) << run.out;
  auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["levelName"], "First Light");
  EXPECT_EQ(report["mapSize"], 5);
  EXPECT_EQ(report["platforms"], 25);
  EXPECT_EQ(report["walls"], 24);
  EXPECT_EQ(report["maxPossibleLiquidFallCount"], 48);
  // Half a second in, the level's opening camera move is still running.
  EXPECT_EQ(report["state"], "STATE_INTRO");
  EXPECT_EQ(report["movesLeft"], 3);
  EXPECT_EQ(report["bonusMovesLeft"], 3) << "no star on the board: three bonus moves";
  EXPECT_EQ(report["starsTotal"], 0);
  ASSERT_EQ(report["entities"].size(), 3u);
  struct Expected {
    const char* type;
    int x, z, rotation;
    bool ice;
  };
  const Expected expected[] = {
      {"LENS", 0, 2, 2, false}, {"MIRROR", 4, 2, 3, false}, {"PLANT", 4, 4, 0, true}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& e = report["entities"][i];
    SCOPED_TRACE(expected[i].type);
    EXPECT_EQ(e["type"], expected[i].type);
    EXPECT_EQ(e["cell"], nlohmann::json::array({expected[i].x, expected[i].z}));
    EXPECT_EQ(e["rotation"], expected[i].rotation);
    EXPECT_EQ(e["hasIceLayer"], expected[i].ice);
  }
}

TEST(TarselSimTest, UnplayableLevelsExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--level 999", "no such level"},
      {"--level-file " + kFixtures + "/levels/does-not-exist.json", "no such file"},
      {"--level-file " + kFixtures + "/levels/malformed/map_size_text.json", "mapSize"},
      {"--level 1 --level-file x", "exactly one"},
      {"--level zero", "bad value"},
      {"--level-file " + kFixtures + "/levels/malformed/number_overflow.json", "number overflow"},
      {"--level-file /dev/zero", "/dev/zero: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun run = sim(c.args, true);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
}

// Every shipped level with a written solution: the solution plays without a
// refusal, spends one move per move, and wins: the run ends when the success
// dialog opens, with every fruit gathered and every star picked.
TEST(TarselSimTest, WrittenSolutionsWinEveryShippedLevel) {
  std::ifstream in(std::string(TARSEL_SOURCE_DIR) + "/tests/game/content/solutions.json");
  ASSERT_TRUE(in) << "no solutions file";
  auto solutions = nlohmann::json::parse(in);
  int played = 0;
  for (const auto& [level, solution] : solutions.items()) {
    std::string moves = solution["moves"];
    SCOPED_TRACE("level " + level + ": " + moves);
    SimRun start = sim("--level " + level + " --seconds 0");
    SimRun run = sim("--level " + level + " --moves \"" + moves + "\"", true);
    ASSERT_EQ(run.status, 0) << run.out;
    auto before = nlohmann::json::parse(start.out);
    auto after = nlohmann::json::parse(run.out.substr(run.out.find('{')));
    int count = 0;
    for (char c : moves)
      count += c == ':';
    int spent = before["movesLeft"].get<int>() + before["bonusMovesLeft"].get<int>() -
                after["movesLeft"].get<int>() - after["bonusMovesLeft"].get<int>();
    EXPECT_EQ(spent, count);
    ASSERT_TRUE(after["dialog"].is_object()) << "no result dialog opened";
    EXPECT_EQ(after["dialog"]["kind"], "LevelSuccess");
    EXPECT_EQ(after["state"], "STATE_COMPLETED_SUCCESS");
    EXPECT_GT(after["fruitsTotal"].get<int>(), 0);
    EXPECT_EQ(after["fruitsCollected"], after["fruitsTotal"]);
    // The written solutions are the better ones: every star on the board is
    // picked, and the bonus moves left fill the rest of the three.
    EXPECT_EQ(after["starsLeft"], 0);
    EXPECT_EQ(after["collectedStars"], 3);
    EXPECT_EQ(after["dialog"]["collectedStars"], 3);
    for (const auto& e : after["entities"]) {
      if (e["type"] == "PLANT") {
        EXPECT_EQ(e["state"], "FINISHED") << e["cell"].dump();
      }
    }
    ++played;
  }
  EXPECT_GE(played, 20);
}

// The plant asks for a light kind no source of the level emits: pushing the
// stone to and fro only spends the budget (2 moves and 3 bonus moves).
const std::string kOutOfMoves = "--level-file " + kFixtures + "/levels/out_of_moves.json";
const std::string kFiveMoves = "2,2:+x 3,2:-x 2,2:+x 3,2:-x 2,2:+x";

TEST(TarselSimTest, ALevelFailsHalfASecondAfterTheMovesRunOut) {
  SimRun run = sim(kOutOfMoves + " --moves \"" + kFiveMoves + "\"");
  ASSERT_EQ(run.status, 0) << run.out;
  auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["state"], "STATE_COMPLETED_FAIL");
  EXPECT_EQ(report["dialog"]["kind"], "LevelFailed");
  EXPECT_EQ(report["dialog"]["failReason"], "NO_MORE_MOVES");
  EXPECT_EQ(report["movesLeft"], 0);
  EXPECT_EQ(report["bonusMovesLeft"], 0);
  EXPECT_LT(report["simSeconds"].get<double>(), 10) << "the run ends when the dialog opens";
}

TEST(TarselSimTest, RefusedMovesStopWithStatusThreeAndNameTheMove) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--level 1 --moves \"0,4:cw\"", "move '0,4:cw' refused: no entity on cell 0,4"},
      {"--level 3 --moves \"1,0:cw\"",
       "move '1,0:cw' refused: the entity on cell 1,0 cannot be turned"},
      // The first level's lesson offers only the right turn.
      {"--level 1 --moves \"3,0:ccw\"", "move '3,0:ccw' refused: the arrow for ccw is not offered"},
      {kOutOfMoves + " --moves \"" + kFiveMoves + " 3,2:-x\"",
       "move '3,2:-x' refused: no moves left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun run = sim(c.args + " --seconds 0", true);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"entities\""), std::string::npos) << "the report so far is printed";
  }
  EXPECT_EQ(sim("--level 1 --moves \"3,0:spin\"", true).status, 2)
      << "a bad move is a bad argument";
}

// The same level, moves and seed give the same board, to the last digit: the
// headless player, the solver and CI can all rely on a replay.
TEST(TarselSimTest, ReplaysAreDeterministic) {
  const std::string args = "--level 12 --seed 7 --seconds 0.5 --moves \"3,0:ccw 3,0:ccw 5,2:ccw\"";
  SimRun first = sim(args), second = sim(args);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("\"beams\""), std::string::npos);
}

}  // namespace

TEST(TarselSimMenuTest, AFreshPlayerWinsLevelOneFromTheMenuAndComesBackToLevelTwo) {
  SimRun run = sim(
      "--scene ScMain --moves 3,0:cw --then BtnPolicyAccept --then BtnPlay --then Level1 "
      "--then BtnPlay --then BtnNextLevel --then BtnSettings --then BtnExit --then BtnConfirmExit "
      "--then BtnClose");
  ASSERT_EQ(run.status, 0) << run.out;
  auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], "ScMain");
  EXPECT_EQ(report["menuStack"], nlohmann::json::array()) << "the road map, no dialog";
  EXPECT_EQ(report["menuState"], "roadMap") << "no landing page the second time";
  ASSERT_EQ(report["roadMap"].size(), 100u);
  const auto& level1 = report["roadMap"][0];
  const auto& level2 = report["roadMap"][1];
  EXPECT_EQ(level1["level"], 1);
  EXPECT_EQ(level1["locked"], false);
  EXPECT_EQ(level1["current"], false);
  EXPECT_EQ(level1["stars"], report["lastLevel"]["levelResult"]["star"]);
  EXPECT_GT(level1["stars"], 0);
  EXPECT_EQ(level2["current"], true);
  EXPECT_EQ(level2["locked"], false);
  EXPECT_EQ(report["roadMap"][2]["locked"], true);
  // Both scenes' outcome: the level left last was level 2, given up.
  EXPECT_EQ(report["lastLevel"]["levelResult"]["totalStars"], 3) << "level 1's stored result";
  EXPECT_EQ(report["lastLevel"]["dialog"]["kind"], "LevelFailed");
  EXPECT_EQ(report["lastLevel"]["leftForScene"], "ScMain");
  EXPECT_EQ(report["profileLevel"], 2);
}

TEST(TarselSimMenuTest, ANameNotOnScreenStopsTheRunWithTheReason) {
  const struct {
    const char* args;
    const char* reason;
  } cases[] = {
      {"--scene ScMain --then BtnNowhere", "no button 'BtnNowhere' on screen"},
      // Still behind the agreement: the road map takes no taps.
      {"--scene ScMain --then Level3", "the road map is not on screen"},
      {"--scene ScMain --level 2", "--scene ScMain plays the levels the menu opens"},
  };
  for (const auto& c : cases) {
    SimRun run = sim(std::string(c.args) + " --seconds 5", true);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.args << "\n" << run.out;
  }
}
