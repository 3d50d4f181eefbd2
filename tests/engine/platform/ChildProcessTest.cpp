#include "engine/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine {
namespace {

// Polls as the game does, once a "frame", until the program has ended.
bool pollUntilDone(ChildProcess& p) {
  for (int i = 0; i < 2000; ++i) {
    if (p.poll()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(ChildProcessTest, CollectsTheOutputAndStatusOfAProgramWithoutAShell) {
  ChildProcess p;
  std::string error;
  // One argument with spaces and a ';' reaches the program unchanged.
  ASSERT_TRUE(p.start({"/bin/sh", "-c", "printf '%s' \"$0\"; exit 3", "a b; c"}, &error)) << error;
  EXPECT_TRUE(p.running());
  ASSERT_TRUE(pollUntilDone(p));
  EXPECT_FALSE(p.running());
  EXPECT_EQ(p.output(), "a b; c");
  EXPECT_EQ(p.exitStatus(), 3);
}

TEST(ChildProcessTest, AMissingProgramOverlongOutputAndAStopAreFailures) {
  ChildProcess missing;
  std::string error;
  EXPECT_FALSE(missing.start({"/nonexistent/program"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(missing.start({}, &error));

  ChildProcess chatty;
  ASSERT_TRUE(chatty.start({"/bin/sh", "-c", "yes"}, &error, 1000));
  ASSERT_TRUE(pollUntilDone(chatty));
  EXPECT_EQ(chatty.exitStatus(), -1);

  ChildProcess slow;
  ASSERT_TRUE(slow.start({"/bin/sleep", "30"}, &error));
  EXPECT_FALSE(slow.poll());
  slow.stop();
  EXPECT_FALSE(slow.running());
  EXPECT_EQ(slow.exitStatus(), -1);
}

}  // namespace
}  // namespace engine
