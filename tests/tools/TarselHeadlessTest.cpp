#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/ProgramRun.h"

namespace tarsel {
namespace {

using test_support::RunProgram;
using test_support::ScratchDir;

// Without a display the game hands the level to the headless player; the
// moves go with it instead of being dropped.
TEST(TarselHeadlessTest, MovesReachTheHeadlessPlayer) {
  ScratchDir profile;
  const auto won =
      RunProgram("tarsel", {"--level", "1", "--moves", "3,0:cw", "--data-dir", profile.path()});
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("3 moves left"), std::string::npos) << won.output;
  const auto refused =
      RunProgram("tarsel", {"--level", "1", "--moves", "9,9:cw", "--data-dir", profile.path()});
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("move '9,9:cw' refused"), std::string::npos) << refused.output;
}

// A level with no file is refused before anything is stored, so the next
// plain start still has a level to play.
TEST(TarselHeadlessTest, ALevelWithNoFileIsNotStored) {
  ScratchDir profile;
  const auto run = RunProgram("tarsel", {"--level", "101", "--data-dir", profile.path()});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("no such level: 101"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(profile / "zxcvbne.nrvk"));
  EXPECT_FALSE(std::filesystem::exists(profile / "zxcvbneml.nrvk"));
  const auto next = RunProgram("tarsel", {"--data-dir", profile.path()});
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find("level 1 \""), std::string::npos) << next.output;
}

}  // namespace
}  // namespace tarsel
