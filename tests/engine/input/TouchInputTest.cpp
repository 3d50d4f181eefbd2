/*
 * Checks how TouchInput turns queued pointer events into frames. Pointer calls only queue, and
 * deliver() then applies them, updates the fingers and calls the listeners. The table tests replay
 * a list of steps and compare a written record of the calls frame by frame, which fixes their
 * order: downs, ups, taps, then one gesture. The remaining tests read the Finger objects directly,
 * or unsubscribe, queue events and call deliver() from inside a listener.
 */
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Writes every listener call of a frame as "down 0, up 0, tap 0, gesture 0 1".
struct Recorder {
  // The listeners keep this pointer, so the recorder must stay at the same address for as long as
  // the input delivers.
  explicit Recorder(TouchInput& input) {
    auto finger = [this](const char* what) {
      return
          [this, what](const Finger& f) { add(std::string(what) + " " + std::to_string(f.index)); };
    };
    input.onFingerDown(finger("down"));
    input.onFingerUp(finger("up"));
    input.onTap(finger("tap"));
    // A frame with only a wheel movement has no fingers and is recorded as the bare word
    // "gesture".
    input.onGesture([this](const FingerList& fingers) {
      std::string s = "gesture";
      for (const Finger* f : fingers)
        s += " " + std::to_string(f->index);
      add(s);
    });
  }
  void add(const std::string& s) { frame += (frame.empty() ? "" : ", ") + s; }
  std::string frame;
};

// One instruction of a sequence. Pointer steps queue an event, and a Frame step delivers
// everything queued since the last one, so steps between two frames belong to the same frame.
struct Step {
  enum Op { Down, Move, Up, Cancel, Wheel, Frame } op;
  int index = 0;
  Vec2 px{};
  float value = 0;  // seconds for Frame, notches for Wheel
};
Step down(int i, float x, float y) {
  return {Step::Down, i, {x, y}};
}
Step move(int i, float x, float y) {
  return {Step::Move, i, {x, y}};
}
Step up(int i, float x, float y) {
  return {Step::Up, i, {x, y}};
}
Step cancel(int i) {
  return {Step::Cancel, i};
}
Step frame(float seconds) {
  return {Step::Frame, 0, {}, seconds};
}

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::string expected;  // the frames' calls, separated by " | "
};

class TouchSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(TouchSequenceTest, ListenersSeeTheFramesCalls) {
  TouchInput input;  // taps: at most 0.3 s and 30 px
  Recorder recorder(input);
  std::vector<std::string> frames;
  for (const Step& s : GetParam().steps) {
    switch (s.op) {
      case Step::Down:
        input.pointerDown(s.index, s.px);
        break;
      case Step::Move:
        input.pointerMove(s.index, s.px);
        break;
      case Step::Up:
        input.pointerUp(s.index, s.px);
        break;
      case Step::Cancel:
        input.pointerCancel(s.index);
        break;
      case Step::Wheel:
        input.wheel(s.value);
        break;
      case Step::Frame:
        input.deliver(s.value);
        // A frame without calls is stored too, as an empty string, so a silent frame shows up in
        // the expected text as nothing between two separators.
        frames.push_back(recorder.frame);
        recorder.frame.clear();
        break;
    }
  }
  std::string all;
  for (size_t i = 0; i < frames.size(); ++i)
    all += (i ? " | " : "") + frames[i];
  EXPECT_EQ(all, GetParam().expected);
}

// Age starts at 0 in the frame of the down. HeldTooLong therefore reaches 0 + 0.2 + 0.2 = 0.4 s,
// over the limit of 0.3, and in TwoFingers finger 0 reaches 0.35 s while finger 1 taps at 0.1 s.
// QuickTap moves (5, 10), about 11 px, which is within 30, but OutAndBack was 60 px away for a
// while and fails although it ends where it began. A down for a finger that is already down is
// dropped, while down, up, down in one frame makes two fingers with the same index.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchSequenceTest,
    testing::Values(
        SequenceCase{"QuickTap",
                     {down(0, 100, 100), frame(0.1f), up(0, 105, 110), frame(0.1f), frame(0.1f)},
                     "down 0, gesture 0 | up 0, tap 0, gesture 0 | "},
        SequenceCase{"DownAndUpInOneFrame",
                     {down(0, 100, 100), up(0, 100, 100), frame(0.016f)},
                     "down 0, up 0, tap 0, gesture 0"},
        SequenceCase{"DragIsNotATap",
                     {down(0, 100, 100), frame(0.05f), move(0, 200, 100), frame(0.05f),
                      up(0, 200, 100), frame(0.05f)},
                     "down 0, gesture 0 | gesture 0 | up 0, gesture 0"},
        SequenceCase{"OutAndBackIsNotATap",
                     {down(0, 100, 100), frame(0.05f), move(0, 100, 160), frame(0.05f),
                      up(0, 100, 100), frame(0.05f)},
                     "down 0, gesture 0 | gesture 0 | up 0, gesture 0"},
        SequenceCase{"HeldTooLongIsNotATap",
                     {down(0, 100, 100), frame(0.016f), frame(0.2f), up(0, 100, 100), frame(0.2f)},
                     "down 0, gesture 0 | gesture 0 | up 0, gesture 0"},
        SequenceCase{"CancelIsNotATap",
                     {down(0, 100, 100), frame(0.05f), cancel(0), frame(0.05f), frame(0.05f)},
                     "down 0, gesture 0 | up 0, gesture 0 | "},
        SequenceCase{"TwoFingers",
                     {down(0, 100, 100), down(1, 300, 100), frame(0.1f), up(1, 300, 100),
                      frame(0.1f), up(0, 100, 100), frame(0.25f)},
                     "down 0, down 1, gesture 0 1 | up 1, tap 1, gesture 0 1 | up 0, gesture 0"},
        SequenceCase{"StrayEventsAreDropped",
                     {move(3, 5, 5), up(3, 5, 5), frame(0.1f), down(0, 100, 100), down(0, 101, 100),
                      frame(0.1f)},
                     " | down 0, gesture 0"},
        SequenceCase{"SameFingerTwiceInOneFrame",
                     {down(0, 100, 100), up(0, 100, 100), down(0, 100, 100), frame(0.1f)},
                     "down 0, down 0, up 0, tap 0, gesture 0 0"},
        SequenceCase{
            "MouseAndWheel",
            {Step{Step::Wheel, 0, {}, 1}, frame(0.1f), frame(0.1f),
             down(TouchInput::kMouseIndex, 5, 5), up(TouchInput::kMouseIndex, 5, 5), frame(0.1f)},
            "gesture |  | down -1, up -1, tap -1, gesture -1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchInputTest, FingerTracksPositionsAgeAndTravel) {
  TouchInput input;
  input.pointerDown(7, {10, 20});
  input.deliver(0.5f);
  ASSERT_EQ(input.fingers().size(), 1u);
  // The same Finger object is updated in place from frame to frame, so this reference stays good
  // until the deliver() that drops the finger.
  const Finger& f = *input.fingers()[0];
  EXPECT_EQ(f.index, 7);
  EXPECT_TRUE(f.pressed);
  EXPECT_EQ(f.age, 0) << "a finger is born in the frame it goes down";

  input.pointerMove(7, {15, 20});
  // Only the last position of the frame is visible: the delta runs from (10, 20) to (40, 60), and
  // the stop at (15, 20) does not show.
  input.pointerMove(7, {40, 60});
  input.deliver(0.05f);
  EXPECT_FALSE(f.pressed);
  EXPECT_EQ(f.screenPosition, Vec2(40, 60));
  EXPECT_EQ(f.lastScreenPosition, Vec2(10, 20));
  EXPECT_EQ(f.startScreenPosition, Vec2(10, 20));
  EXPECT_EQ(f.screenDelta(), Vec2(30, 40));
  // Travel is the greatest distance from the start, here the length of (30, 40). After the return
  // to (20, 20) the finger is only 10 px away, but the value stays at 50 and rules out a tap.
  EXPECT_FLOAT_EQ(f.travel, 50);
  EXPECT_FLOAT_EQ(f.age, 0.05f);

  input.pointerUp(7, {20, 20});
  input.deliver(0.1f);
  EXPECT_TRUE(f.released);
  EXPECT_FALSE(f.tapped);
  EXPECT_EQ(f.screenDelta(), Vec2(-20, -40));
  // The frame delta is measured from the last position, (40, 60), and the swipe from the start,
  // (10, 20).
  EXPECT_EQ(f.swipeScreenDelta(), Vec2(10, 0));
  EXPECT_FLOAT_EQ(f.travel, 50) << "coming back does not undo the travel";
  EXPECT_FLOAT_EQ(f.age, 0.15f);

  // A lifted finger stays listed for the one frame that reports its release, and the next
  // deliver() removes it.
  input.deliver(0.1f);
  EXPECT_TRUE(input.fingers().empty());
}

TEST(TouchInputTest, GuiFlagsFollowTheQuery) {
  TouchInput input;
  input.setGuiQuery([](Vec2 px) { return px.y > 1800; });  // a top bar
  input.pointerDown(0, {500, 1900});
  input.pointerDown(1, {500, 400});
  input.deliver(0.016f);
  const Finger& onBar = *input.fingers()[0];
  const Finger& onBoard = *input.fingers()[1];
  EXPECT_TRUE(onBar.startedOverGui && onBar.isOverGui);
  EXPECT_FALSE(onBoard.startedOverGui || onBoard.isOverGui);

  // The two fingers swap places. Where each one started is settled at its down, while isOverGui is
  // asked again for the new position.
  input.pointerMove(0, {500, 400});
  input.pointerMove(1, {500, 1850});
  input.deliver(0.016f);
  EXPECT_TRUE(onBar.startedOverGui);
  EXPECT_FALSE(onBar.isOverGui);
  EXPECT_FALSE(onBoard.startedOverGui);
  EXPECT_TRUE(onBoard.isOverGui);
}

TEST(TouchInputTest, ListenersMayUnsubscribeAndQueueEventsWhileCalled) {
  TouchInput input;
  int downs = 0, gestures = 0;
  ListenerHandle downHandle, gestureHandle;
  // Runs for finger 0 only. It unsubscribes itself at once, so finger 1, which goes down in the
  // same frame, no longer reaches it and downs stays 1.
  downHandle = input.onFingerDown([&](const Finger&) {
    ++downs;
    downHandle.remove();     // a component disabling itself in its own callback
    gestureHandle.remove();  // ... and another one's, before it is due
    input.pointerUp(0, {0, 0});
    // A nested call would start a second frame inside the first, so it is refused and logged.
    input.deliver(1);  // ignored
  });
  gestureHandle = input.onGesture([&](const FingerList&) { ++gestures; });
  std::vector<bool> taps;
  input.onTap([&](const Finger& f) { taps.push_back(f.tapped); });

  input.pointerDown(0, {0, 0});
  input.pointerDown(1, {50, 0});
  {
    LogCapture log;
    input.deliver(0.1f);
    EXPECT_TRUE(log.contains("inside an input listener"));
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(gestures, 0);
  EXPECT_TRUE(taps.empty()) << "the up queued in a callback belongs to the next frame";
  EXPECT_EQ(input.fingers().size(), 2u);

  input.deliver(0.1f);
  // The queued up is applied now. The finger is 0.1 s old and has not moved, and tapped is already
  // set when the tap listener runs.
  EXPECT_EQ(taps, std::vector<bool>{true});
  EXPECT_EQ(downs, 1);
}

TEST(TouchInputTest, BadInputIsDroppedOrClamped) {
  LogCapture log;
  TouchInput input;
  // One NaN coordinate is enough to drop the whole event, so no finger is created.
  input.pointerDown(0, {NAN, 3});
  input.wheel(INFINITY);
  input.deliver(0.1f);
  EXPECT_TRUE(input.fingers().empty());
  EXPECT_EQ(input.wheelDelta(), 0);
  EXPECT_TRUE(log.contains("not a number"));

  input.pointerDown(0, {1, 1});
  input.deliver(0.1f);
  // A negative or NaN frame time counts as zero, so a finger's age neither runs backwards nor
  // turns into NaN.
  input.deliver(-5);
  input.deliver(NAN);
  EXPECT_EQ(input.fingers()[0]->age, 0);
}

}  // namespace
}  // namespace engine
