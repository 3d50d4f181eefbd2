/*
 * Pins down when PlatformEvents runs its callbacks: pump advances the time and runs those that
 * have become due, by due time and then by posting order.
 */
#include "engine/platform/PlatformEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(PlatformEventsTest, RunsDueCallbacksInDueThenPostingOrder) {
  PlatformEvents events;
  std::string ran;
  events.post([&] { ran += "c"; }, 0.2);
  events.post([&] { ran += "a"; }, 0.1);
  events.post([&] { ran += "b"; }, 0.1);
  events.post([&] { ran += "late"; }, 1.0);
  EXPECT_EQ(events.pump(0.05), 0);
  // The two steps add up to 0.25, past 0.1 and 0.2 but short of 1.0, so three of the four run.
  EXPECT_EQ(events.pump(0.2), 3);
  EXPECT_EQ(ran, "abc");
  EXPECT_EQ(events.pendingCount(), 1u);
}

TEST(PlatformEventsTest, CallbackPostedWhilePumpingWaitsForTheNextPump) {
  PlatformEvents events;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    events.post(again);
  };
  events.post(again);
  EXPECT_EQ(events.pump(0), 1);
  EXPECT_EQ(events.pump(-1), 1);  // a negative step does not move time back
  EXPECT_EQ(runs, 2);
  EXPECT_DOUBLE_EQ(events.now(), 0);
}

}  // namespace
}  // namespace engine
