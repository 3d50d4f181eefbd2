#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/kit/XConst.h"

namespace {

// tarsel-sim's report for `args`, and its exit status.
std::pair<int, nlohmann::json> sim(const std::string& args) {
  // The shell parses `args`, hence the quotes around a move list. Dropping stderr keeps
  // diagnostics out of the test log; the report is read from stdout.
  const std::string cmd = std::string(TARSEL_BIN_DIR) + "/tarsel-sim " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::array<char, 4096> buf{};
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
    out.append(buf.data(), n);
  const int raw = pclose(pipe);
  // A child ended by a signal has no exit code and yields -1, as a failed popen does. With
  // exceptions off, malformed output becomes a discarded value instead of a throw.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, nlohmann::json::parse(out, nullptr, false)};
}

// The last level file present (1, 2, ... as long as the files go on) and its
// written solution: the game ends where the files do.
// Level `n` (0 when it has no file) and its written solution ("" when none).
std::pair<int, std::string> writtenSolution(int n) {
  const std::filesystem::path dir =
      std::filesystem::path(TARSEL_RESOURCE_DIR) / "_TarselContent" / "XLevels";
  if (!std::filesystem::exists(dir / std::to_string(n))) return {0, ""};
  std::ifstream file(TARSEL_SOURCE_DIR "/tests/game/content/solutions.json");
  const nlohmann::json written = nlohmann::json::parse(file, nullptr, false);
  const std::string key = std::to_string(n);
  if (!written.is_object() || !written.contains(key)) return {n, ""};
  return {n, written[key].value("moves", "")};
}

std::pair<int, std::string> lastShippedLevel() {
  const std::filesystem::path dir =
      std::filesystem::path(TARSEL_RESOURCE_DIR) / "_TarselContent" / "XLevels";
  int last = 0;
  while (std::filesystem::exists(dir / std::to_string(last + 1)))
    ++last;
  std::ifstream file(TARSEL_SOURCE_DIR "/tests/game/content/solutions.json");
  const nlohmann::json written = nlohmann::json::parse(file, nullptr, false);
  const std::string key = std::to_string(last);
  if (!written.is_object() || !written.contains(key)) return {last, ""};
  return {last, written[key].value("moves", "")};
}

TEST(SimDialogTest, NextLevelAfterAWinPlaysLevelTwoAndKeepsLevelOnesResult) {
  auto [status, report] = sim("--level 1 --moves \"3,0:cw\" --then BtnNextLevel");
  ASSERT_EQ(status, 0) << report.dump();
  EXPECT_EQ(report["profileLevel"], 2);
  EXPECT_EQ(report["levelName"], "Mirror, Mirror");
  EXPECT_EQ(report["state"], "STATE_PLAYING");
  EXPECT_EQ(report["fruitsLeft"], report["fruitsTotal"]) << "a fresh board";
  EXPECT_TRUE(report["openDialog"].is_null());
  // Compared as a whole object, so an extra or missing key fails too.
  EXPECT_EQ(report["levelResult"],
            (nlohmann::json{{"totalFruits", 3}, {"fruits", 3}, {"totalStars", 3}, {"star", 3}}));
}

TEST(SimDialogTest, PressesThatCannotBeMadeEndTheRunWithStatusThree) {
  struct Case {
    const char* args;
    // Null means that the report must hold a JSON null here.
    const char* openDialog;
  };
  // No failure dialog after a win; a second "next" finds no dialog at all.
  for (const Case c : {Case{"--then BtnTryAgain", "DialogLevelSuccess"},
                       Case{"--then BtnNextLevel --then BtnNextLevel", nullptr}}) {
    SCOPED_TRACE(c.args);
    auto [status, report] = sim(std::string("--level 1 --moves \"3,0:cw\" --seconds 8 ") + c.args);
    EXPECT_EQ(status, 3);
    if (c.openDialog) {
      EXPECT_EQ(report["openDialog"], c.openDialog);
    } else {
      EXPECT_TRUE(report["openDialog"].is_null());
    }
  }
}

TEST(SimDialogTest, ALevelWonWhileItWasEnteringIsASuccessWhenItsDialogOpens) {
  auto [status, report] = sim("--level-file " + std::string(TARSEL_FIXTURE_DIR) +
                              "/levels/won_while_entering.json --seconds 30");
  ASSERT_EQ(status, 0) << report.dump();
  EXPECT_EQ(report["openDialog"], "DialogLevelSuccess");
  EXPECT_EQ(report["state"], "STATE_COMPLETED_SUCCESS");
  EXPECT_EQ(report["levelResult"]["fruits"], 1);
}

TEST(SimDialogTest, NextAfterTheLastShippedLevelSaysAllAreDoneAndTheProfileStaysPlayable) {
  // Of this run alone: test runs of other trees share the machine's /tmp.
  const std::string dir =
      ::testing::TempDir() + "tarsel-last-level-profile-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  // The end of the files that follow on from level 1, and the game's last
  // level, 100, which always ends it (the same level once all are written).
  std::vector<std::pair<int, std::string>> ends = {lastShippedLevel()};
  const auto hundred = writtenSolution(tarsel::XConst::MAX_LEVEL_COUNT);
  if (!hundred.second.empty() && hundred.first != ends.front().first) ends.push_back(hundred);
  for (const auto& [last, moves] : ends) {
    SCOPED_TRACE("level " + std::to_string(last));
    ASSERT_FALSE(moves.empty()) << "no written solution for level " << last;
    std::filesystem::remove_all(dir);
    const std::string lastLevel = "--data-dir '" + dir + "' --level " + std::to_string(last) +
                                  " --moves \"" + moves + "\" --then BtnNextLevel";
    {
      auto [status, report] = sim(lastLevel);
      ASSERT_EQ(status, 0) << report.dump();
      EXPECT_EQ(report["openDialog"], "MessageDialog") << "the finished-all-levels message";
      // Stored, so the next start plays the last level's board, not an empty one.
      EXPECT_EQ(report["profileLevel"], last) << "the profile stays on a level that has a board";
      EXPECT_EQ(report["levelResult"]["star"], 3);
    }
    {
      // Its button leads to the menu, as the message of dialog 300 does.
      auto [status, report] = sim(lastLevel + " --then BtnPositive");
      ASSERT_EQ(status, 0) << report.dump();
      EXPECT_EQ(report["leftForScene"], "ScMain");
      EXPECT_EQ(report["profileLevel"], last);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
