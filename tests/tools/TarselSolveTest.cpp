#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/ProgramRun.h"

namespace {

using tarsel::test_support::RunProgram;

TEST(TarselSolveTest, ABadCommandLineStopsWithStatusTwoAndTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{}, "give exactly one of --level, --level-file and --all"},
      {{"--level", "1", "--all"}, "give exactly one of"},
      {{"--level", "12abc"}, "bad value for --level"},
      {{"--level", "0"}, "bad value for --level"},
      {{"--level", "1", "--level", "2"}, "--level is given twice"},
      {{"--level", "1", "--jobs", "0"}, "bad value for --jobs"},
      {{"--level", "1", "--budget", "-1"}, "bad value for --budget"},
      {{"--level", "1", "--seed", "0x10"}, "bad value for --seed"},
      {{"--level", "1", "--after"}, "--after needs a value"},
      {{"--level", "1", "--stars=yes"}, "--stars takes no value"},
      {{"--level", "1", "--bogus"}, "unknown argument"},
      {{"--all", "--after", "3,0:cw"}, "--after needs one level"},
      {{"--level", "1", "--after", "3,0:up"}, "bad move '3,0:up'"},
      {{"--level-file", "/nonexistent/level.json"}, "no such file"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args)
      shown += a + " ";
    SCOPED_TRACE(shown);
    const auto run = RunProgram("tarsel-solve", c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
}

TEST(TarselSolveTest, TheStatusSaysWhetherTheLevelIsWonWithinTheBudget) {
  // Level 3 needs two moves: within its own budget it is won, within one
  // move it is not, and both answers are lines of JSON.
  const auto won = RunProgram("tarsel-solve", {"--level", "3", "--jobs=2"});
  EXPECT_EQ(won.status, 0) << won.output;
  const auto line = nlohmann::json::parse(won.output.substr(won.output.find('{')), nullptr, false);
  ASSERT_TRUE(line.is_object()) << won.output;
  EXPECT_EQ(line["solvable"], true);
  EXPECT_EQ(line["optimum"], 2);

  const auto tooFew = RunProgram("tarsel-solve", {"--level", "3", "--budget", "1"});
  EXPECT_EQ(tooFew.status, 1) << tooFew.output;
  EXPECT_NE(tooFew.output.find("\"solvable\":false"), std::string::npos) << tooFew.output;

  const auto help = RunProgram("tarsel-solve", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: tarsel-solve"), std::string::npos);
}

}  // namespace
