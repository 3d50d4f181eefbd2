/*
 * Installs a sink of its own, nests a LogCapture over it and checks that the capture takes the
 * inner line, while the outer sink gets only what is logged after the scope ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, CaptureSeesLinesAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  Log::Sink previous = Log::setSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    LogCapture capture;
    Log::warning("inner");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.contains("inn"));
  }
  Log::error("outer");
  Log::setSink(std::move(previous));
  EXPECT_EQ(outer, std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace engine
