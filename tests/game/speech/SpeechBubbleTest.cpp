/*
 * Tests the speech bubble's life cycle and the talker that makes it speak at random. The first
 * fixture places a camera, a target and a bubble, and its tests let the engine's frames run the
 * bubble through its steps. The second fixture calls the talker's update directly with fixed
 * quarter-second steps and leaves the engine clock still, so what changes the bubble's timer there
 * is the talker. Both rely on showSpeech setting the timer of the current step back to the appear
 * time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "game/kit/RandomSpeechHelper.h"
#include "game/kit/SpeechBubbleController.h"

namespace tarsel {
namespace {

using Bubble = SpeechBubbleController;

// A bubble 1 unit above a target, the camera 10 units in front of it.
class SpeechBubbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = host.scene().createNode("MainCamera");
    camera->setLocalPosition({0, 1, -10});
    target = host.scene().createNode("Target");
    // The offset puts the bubble at (0, 1, 0), level with the camera and 10 units from it. The
    // last argument is the base scale.
    bubble = Bubble::addSpeechBubbleTo(camera, target, {0, 1, 0}, 0.5f);
    ASSERT_NE(bubble, nullptr);
  }

  bool Up() const { return bubble->node()->activeSelf(); }

  // Frames until the bubble switches off; returns the seconds it took.
  double SecondsUntilGone(double maxSeconds = 10) {
    const double start = host.elapsedSeconds();
    // If the bubble never switches off, the wait ends at the limit and the result is about
    // maxSeconds, which fails the caller's comparison.
    host.advanceUntil([this] { return !Up(); }, maxSeconds);
    return host.elapsedSeconds() - start;
  }

  engine::HeadlessHost host{engine::Runtime::Options{TARSEL_RESOURCE_DIR}};
  engine::Node* camera = nullptr;
  engine::Node* target = nullptr;
  Bubble* bubble = nullptr;
};

TEST_F(SpeechBubbleTest, LivesThreeAndAHalfSecondsThroughEveryStep) {
  EXPECT_FALSE(Up());
  ASSERT_NE(bubble->txText, nullptr);
  bubble->showSpeech("Hello");
  EXPECT_TRUE(Up());
  EXPECT_EQ(bubble->txText->text, "Hello");

  // The list opens with STATE_GONE, because showSpeech switches the node on at once but the state
  // moves on only when the timer runs out.
  std::vector<int32_t> seen{bubble->state()};
  const double start = host.elapsedSeconds();
  host.advanceUntil(
      [&] {
        if (bubble->state() != seen.back()) seen.push_back(bubble->state());
        return !Up();
      },
      10);
  // 0.5 s still in the gone state, 0.5 s appearing, 2 s visible and 0.5 s disappearing make 3.5 s.
  EXPECT_NEAR(host.elapsedSeconds() - start, 3.5, 0.05);
  EXPECT_EQ(seen, (std::vector<int32_t>{Bubble::STATE_GONE, Bubble::STATE_APPEARING,
                                        Bubble::STATE_VISIBLE, Bubble::STATE_DISAPPEARING,
                                        Bubble::STATE_GONE}));
}

TEST_F(SpeechBubbleTest, FacesAndScalesWithTheCameraEveryLateFrame) {
  bubble->showSpeech("Hello");
  host.advanceFrames(1);
  camera->setLocalPosition({0, 1, -20});
  // The camera moved after the last frame, so one more is needed for the bubble to turn and
  // rescale.
  host.advanceFrames(1);
  const float d = engine::Vec3::distance(camera->position(), bubble->node()->position());
  // At 20 units the scale is 0.5 × (1 + 0.1 × 20) = 1.5; before the move, at 10 units, it was 1.0.
  EXPECT_NEAR(bubble->node()->localScale().x, 0.5f * (1 + 0.1f * d), 1e-4f);
  const engine::Vec3 toCamera = (camera->position() - bubble->node()->position()).normalized();
  // Both vectors have length 1, so a dot product of 1 means the same direction.
  EXPECT_NEAR(engine::Vec3::dot(bubble->node()->forward(), toCamera), 1.0f, 1e-4f);
}

TEST_F(SpeechBubbleTest, SecondSpeechReplacesTextAndRestartsOnlyTheCurrentStep) {
  bubble->showSpeech("First");
  host.advanceSeconds(1.5);  // half a second into the visible step
  ASSERT_EQ(bubble->state(), Bubble::STATE_VISIBLE);
  // Sets the visible step's timer to the appear time of 0.5 s. That shortens the bubble's life
  // here: 1.5 s of the step were left.
  bubble->showSpeech("Second");
  EXPECT_EQ(bubble->txText->text, "Second");
  EXPECT_EQ(bubble->state(), Bubble::STATE_VISIBLE);
  // The visible step now ends after 0.5 s, then the disappearing one.
  EXPECT_NEAR(SecondsUntilGone(), 1.0, 0.05);
}

TEST_F(SpeechBubbleTest, EmptyTextChangesNothing) {
  bubble->showSpeech("");
  EXPECT_FALSE(Up());
  // Longer than the 0.5 s after which a bubble that had been started would leave the gone state.
  host.advanceSeconds(1);
  EXPECT_EQ(bubble->state(), Bubble::STATE_GONE);

  bubble->showSpeech("Kept");
  host.advanceSeconds(1.5);
  bubble->showSpeech("");
  EXPECT_EQ(bubble->txText->text, "Kept");
  // The empty text did not touch the timer: 3.5 − 1.5 = 2 s remain.
  EXPECT_NEAR(SecondsUntilGone(), 2.0, 0.05);
}

TEST_F(SpeechBubbleTest, MissingTargetGivesNoBubble) {
  EXPECT_EQ(Bubble::addSpeechBubbleTo(camera, nullptr, {}, 1), nullptr);
  EXPECT_EQ(Bubble::addSpeechBubbleTo(camera, target, {}, 1, "_Vantor/NoSuchBubble"), nullptr);
}

// The talker driven in quarter-second frames; a speech shows as the bubble's
// step timer set back to a full appear time.
class RandomSpeechTest : public SpeechBubbleTest {
 protected:
  std::vector<float> SpeechTimes(RandomSpeechHelper& talker, float seconds,
                                 std::vector<std::string>* said = nullptr) {
    std::vector<float> times;
    // A quarter is exact in binary, so the summed times can be compared with whole seconds for
    // equality.
    constexpr float dt = 0.25f;
    for (float t = dt; t <= seconds; t += dt) {
      // Cleared before each update, so finding the full appear time afterwards means that this
      // very update spoke.
      bubble->currentStateTimeLeft = 0;
      talker.onUpdate(dt);
      if (bubble->currentStateTimeLeft == Bubble::TIME_APPEAR) {
        times.push_back(t);
        if (said) said->push_back(bubble->text());
      }
    }
    return times;
  }
};

TEST_F(RandomSpeechTest, ChanceZeroNeverSpeaks) {
  RandomSpeechHelper talker(bubble, {"a", "b"}, 0);
  EXPECT_TRUE(talker.isActive);
  // The talker is active, so the silence comes from the chance alone.
  EXPECT_TRUE(SpeechTimes(talker, 60).empty());
  EXPECT_FALSE(Up());
}

TEST_F(RandomSpeechTest, ChanceHundredSpeaksAtEveryDrawnWait) {
  RandomSpeechHelper fixed(bubble, {"a"}, 100);
  // The wait already running is not changed, so the new interval counts from the first speech: 1,
  // 1 + 3 = 4, then 7 and 10.
  fixed.setInterval(3, 3);
  // The first speech comes after the default minimum of 1 s.
  EXPECT_EQ(SpeechTimes(fixed, 10), (std::vector<float>{1, 4, 7, 10}));

  RandomSpeechHelper drawn(bubble, {"a", "b", "c"}, 100);
  drawn.setInterval(2, 4);
  std::vector<std::string> said;
  const std::vector<float> times = SpeechTimes(drawn, 120, &said);
  // Even gaps of 4.25 s fit 28 times into the 119 s after the first speech, so 25 leaves some
  // room.
  ASSERT_GE(times.size(), 25u);
  std::set<float> gaps;
  for (size_t i = 1; i < times.size(); ++i) {
    const float gap = times[i] - times[i - 1];
    // Speech can only fall on a quarter-second step, so a gap may differ from the drawn wait by up
    // to one step.
    EXPECT_GE(gap, 2.0f - 0.25f);
    EXPECT_LE(gap, 4.0f + 0.25f);
    gaps.insert(gap);
  }
  EXPECT_GT(gaps.size(), 3u) << "waits should be drawn, not fixed";
  EXPECT_EQ(std::set<std::string>(said.begin(), said.end()),
            (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(RandomSpeechTest, InactiveWithoutBubbleOrTexts) {
  struct Case {
    const char* what;
    bool withBubble;
    std::vector<std::string> quotes;
  };
  for (const Case& c : {Case{"no texts", true, {}}, Case{"no bubble", false, {"a"}}}) {
    SCOPED_TRACE(c.what);
    RandomSpeechHelper talker(c.withBubble ? bubble : nullptr, c.quotes, 100);
    EXPECT_FALSE(talker.isActive);
    // Switching on by hand must not overrule the missing bubble or texts.
    talker.setActive(true);
    EXPECT_FALSE(talker.isActive);
    // SpeechTimes reads the fixture's bubble, not the talker's, so it also works for the talker
    // built with null.
    EXPECT_TRUE(SpeechTimes(talker, 20).empty());
  }
  RandomSpeechHelper talker(bubble, {"a"}, 100);
  talker.setActive(false);
  EXPECT_TRUE(SpeechTimes(talker, 20).empty());
  talker.setActive(true);
  // Two seconds are enough, because the first wait is one second.
  EXPECT_FALSE(SpeechTimes(talker, 2).empty());
}

}  // namespace
}  // namespace tarsel
