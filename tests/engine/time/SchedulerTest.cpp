/*
 * Checks when delayed and repeating calls run, in what order, and how they are cancelled. Time
 * moves only through advance(), so the tests feed it frames of a chosen length, and the callbacks
 * append to a shared list that is compared afterwards. Calls are identified by an owner's address
 * plus a name, which is what cancel and isInvoking match on.
 */
#include "engine/time/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class SchedulerTest : public testing::Test {
 protected:
  Scheduler::Call record(std::string what) {
    // Captures the fixture and not the scheduler, so it keeps working when a test swaps in another
    // scheduler.
    return [this, what] { calls.push_back(what); };
  }
  // Frames of a steady rate until `seconds` of game time have passed; returns
  // the 1-based frame in which `calls` first reached `count` entries (0: never).
  int frameReaching(size_t count, int fps, float seconds) {
    // Adding 0.5 rounds to the nearest frame; plain truncation would drop the last frame if the
    // product came out slightly below a whole number.
    for (int f = 1; f <= static_cast<int>(seconds * fps + 0.5f); ++f) {
      scheduler.advance(1.0f / fps);
      if (calls.size() >= count) return f;
    }
    return 0;
  }

  Scheduler scheduler;
  Calls calls;
  // Only the addresses serve as owners. The equal values make sure nothing passes by comparing
  // contents.
  const int ownerA = 0, ownerB = 0;
};

TEST_F(SchedulerTest, DueCallsRunByDueTimeThenSchedulingOrder) {
  scheduler.invoke(&ownerA, "late", 0.3f, record("late"));
  scheduler.invoke(&ownerA, "first", 0.1f, record("first"));
  scheduler.invoke(&ownerB, "tie", 0.1f, record("tie"));
  scheduler.invoke(&ownerA, "middle", 0.2f, record("middle"));
  scheduler.advance(0.05f);
  EXPECT_TRUE(calls.empty());
  scheduler.advance(0.5f);
  EXPECT_EQ(calls, (Calls{"first", "tie", "middle", "late"}));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SchedulerTest, CallFallsDueInTheSameFrameAtThirtyAndSixtyFps) {
  struct Case {
    int fps;
    float delay;
    int frame;
  };
  const Case cases[] = {{60, 0.5f, 30}, {30, 0.5f, 15},  {60, 0.1f, 6},
                        {30, 0.05f, 2}, {60, 6.0f, 360}, {30, 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, delay " + std::to_string(c.delay));
    Scheduler fresh;
    // Gives each case an empty queue, so nothing left over from the previous case can fire in this
    // one.
    std::swap(scheduler, fresh);
    calls.clear();
    scheduler.invoke(&ownerA, "Call", c.delay, record("call"));
    // The extra second lets a late call report its actual frame instead of 0.
    EXPECT_EQ(frameReaching(1, c.fps, c.delay + 1), c.frame);
  }
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirScheduleAcrossFrameRates) {
  for (int fps : {30, 60}) {
    SCOPED_TRACE(fps);
    Scheduler fresh;
    std::swap(scheduler, fresh);
    calls.clear();
    // At 0.5, 0.75, 1.0, ... 3.0 s: 11 calls whatever the frame rate.
    scheduler.invokeRepeating(&ownerA, "Tick", 0.5f, 0.25f, record("tick"));
    // 100 entries are out of reach, so this plays all three seconds instead of returning early.
    frameReaching(100, fps, 3.0f);
    EXPECT_EQ(calls.size(), 11u);
    EXPECT_TRUE(scheduler.isInvoking(&ownerA, "Tick"));
  }
  // A long frame catches up on every period that fell due in it.
  Scheduler catchUp;
  int n = 0;
  catchUp.invokeRepeating(&ownerA, "Tick", 0.1f, 0.5f, [&] { ++n; });
  catchUp.advance(1.2f);  // 0.1, 0.6, 1.1
  EXPECT_EQ(n, 3);
}

TEST_F(SchedulerTest, CallsScheduledWhileRunningWaitForTheNextAdvance) {
  // The lambda refers to this variable by reference, so it has to stay alive through both
  // advances.
  std::function<void()> again = [&] {
    calls.push_back("again");
    scheduler.invoke(&ownerA, "Again", 0, again);
  };
  scheduler.invoke(&ownerA, "Again", 0, again);
  // With a zero period the call runs once per advance; repeating until it was no longer due would
  // never end.
  scheduler.invokeRepeating(&ownerB, "Every", 0, 0, record("every"));
  scheduler.advance(0.016f);
  EXPECT_EQ(calls, (Calls{"again", "every"}));
  // Even a zero-length advance runs them, because both are already due.
  scheduler.advance(0.0f);
  EXPECT_EQ(calls, (Calls{"again", "every", "again", "every"}));
}

TEST_F(SchedulerTest, CancellationBeforeAndInsideCallbacks) {
  scheduler.invoke(&ownerA, "Open", 0.2f, record("openA"));
  scheduler.invoke(&ownerA, "Close", 0.2f, record("closeA"));
  scheduler.invoke(&ownerB, "Open", 0.2f, record("openB"));
  scheduler.cancel(&ownerA, "Open");
  EXPECT_FALSE(scheduler.isInvoking(&ownerA, "Open"));
  EXPECT_TRUE(scheduler.isInvoking(&ownerA, "Close"));
  EXPECT_TRUE(scheduler.isInvoking(&ownerB, "Open"));
  scheduler.cancelAll(&ownerA);
  EXPECT_FALSE(scheduler.isInvoking(&ownerA));
  scheduler.advance(1);
  EXPECT_EQ(calls, (Calls{"openB"}));

  // A call that cancels a later one due in the same advance, and a repeating
  // call that cancels itself.
  calls.clear();
  scheduler.invoke(&ownerA, "Killer", 0.1f, [&] {
    calls.push_back("killer");
    scheduler.cancel(&ownerB, "Victim");
  });
  scheduler.invoke(&ownerB, "Victim", 0.2f, record("victim"));
  int ticks = 0;
  // Due at 0, 0.1, 0.2 and so on, it would run about eleven times in this one-second advance.
  // Cancelling in the second run must stop the catch-up and also keep the call from being queued
  // again.
  scheduler.invokeRepeating(&ownerA, "Tick", 0.0f, 0.1f, [&] {
    if (++ticks == 2) scheduler.cancel(&ownerA, "Tick");
  });
  scheduler.advance(1);
  EXPECT_EQ(calls, (Calls{"killer"}));
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace engine
