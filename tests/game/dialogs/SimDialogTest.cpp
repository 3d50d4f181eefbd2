/*
 * Runs the tarsel-sim program as a child process and checks the exit status and JSON report it
 * gives after level 1 is played and dialog buttons are pressed. Both tests go through sim(), so a
 * scenario is just an argument string.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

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

}  // namespace
