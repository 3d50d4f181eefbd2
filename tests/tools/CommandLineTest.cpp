#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ProgramRun.h"

namespace tarsel {
namespace {

using test_support::RunProgram;

const std::string kLevelFile = std::string(TARSEL_FIXTURE_DIR) + "/levels/light_mirror_plant.json";

// Bad command lines of both programs: each stops before anything runs, with
// exit status 2 and the reason on standard error.
TEST(CommandLineTest, BadCommandLinesExitTwoWithTheReason) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string says;
  };
  const std::string notADirectory = kLevelFile + "/profile";
  const std::vector<Case> cases = {
      {"tarsel-sim", {"--level", "1", "--seed", "-1"}, "bad value for --seed: '-1'"},
      {"tarsel-sim", {"--level", "1", "--seed", "12abc"}, "bad value for --seed: '12abc'"},
      {"tarsel-sim", {"--level", "1", "--seed", "18446744073709551616"}, "bad value for --seed"},
      {"tarsel-sim", {"--level", "1", "--seed", "+5"}, "bad value for --seed"},
      {"tarsel-sim", {"--level", "1", "--seconds", "5abc"}, "bad value for --seconds: '5abc'"},
      {"tarsel-sim", {"--level", "1", "--seconds", "0x10"}, "bad value for --seconds: '0x10'"},
      {"tarsel-sim", {"--level", "1", "--seconds", "nan"}, "bad value for --seconds"},
      {"tarsel-sim", {"--level", "1", "--seconds", "-1"}, "expected a decimal number from 0"},
      {"tarsel-sim", {"--level", "1", "--seconds", " 5"}, "bad value for --seconds"},
      {"tarsel-sim", {"--level", "1.5"}, "bad value for --level: '1.5'"},
      {"tarsel-sim", {"--level", "0"}, "expected a whole number from 1"},
      {"tarsel-sim", {"--level", "99999999999"}, "bad value for --level"},
      {"tarsel-sim", {"--level"}, "--level needs a value"},
      {"tarsel-sim", {"--level", "1", "--level", "2"}, "--level is given twice"},
      {"tarsel-sim", {"--level", "1", "--then"}, "--then needs a value"},
      {"tarsel-sim", {"--level", "1", "--data-dir", "--seed", "3"}, "--data-dir needs a value"},
      {"tarsel-sim", {"--level", "1", "--data-dir="}, "--data-dir needs a value"},
      {"tarsel-sim", {"--level", "1", "--data-dir", notADirectory}, "data directory unusable"},
      {"tarsel-sim", {"--level", "1", "--frobnicate"}, "unknown argument '--frobnicate'"},
      {"tarsel-sim", {"--level", "1", "stray"}, "unknown argument 'stray'"},
      {"tarsel-sim", {"--seed", "3"}, "give exactly one of --level and --level-file"},
      {"tarsel", {"--seed", "-1"}, "bad value for --seed: '-1'"},
      {"tarsel", {"--level", "2x"}, "bad value for --level: '2x'"},
      {"tarsel", {"--size", "540x960x2"}, "bad value for --size"},
      {"tarsel", {"--size", "0x10x960"}, "bad value for --size"},
      {"tarsel", {"--size", "540"}, "bad value for --size"},
      {"tarsel", {"--after", "3"}, "--after goes with --screenshot"},
      {"tarsel", {"--screenshot", "x.png", "--after", "1e9"}, "bad value for --after"},
      {"tarsel", {"--moves"}, "--moves needs a value"},
      {"tarsel", {"--level", "1", "--moves", "3,0:sideways"}, "3,0:sideways"},
      {"tarsel", {"--data-dir", notADirectory}, "data directory unusable"},
      {"tarsel", {"--dev=1"}, "--dev takes no value"},
  };
  for (const Case& c : cases) {
    std::string line = c.program;
    for (const std::string& a : c.args)
      line += " " + a;
    SCOPED_TRACE(line);
    const auto run = RunProgram(c.program, c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// The values that were loose before still read as they always did.
TEST(CommandLineTest, WholeValuesInBothFormsAreTaken) {
  test_support::ScratchDir profile;
  const auto run = RunProgram("tarsel-sim", {"--level-file=" + kLevelFile, "--seed", "0",
                                             "--seconds=0.25", "--data-dir", profile.path()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\"simSeconds\""), std::string::npos) << run.output;
  const auto help = RunProgram("tarsel", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: tarsel ", 0), 0u) << help.output;
}

}  // namespace
}  // namespace tarsel
