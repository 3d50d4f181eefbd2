#include "game/profile/LifeGainSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarsel {
namespace {

constexpr float kStep = 0.02f;

// "spawn@N", "icon K@N", "done@N" for what each physics step asked.
std::vector<std::string> play(LifeGainSequence& sequence, int steps, int firstStep = 1) {
  std::vector<std::string> events;
  for (int n = firstStep; n < firstStep + steps; ++n) {
    const auto step = sequence.Advance(kStep);
    if (step.spawn) events.push_back("spawn@" + std::to_string(n));
    if (step.launchIcon >= 0) {
      events.push_back("icon " + std::to_string(step.launchIcon) + "@" + std::to_string(n));
    }
    if (step.finished) events.push_back("done@" + std::to_string(n));
  }
  return events;
}

TEST(LifeGainSequenceTest, SpawnsAtOnceThenLaunchesHeartsTwoSecondsLaterAFifthApart) {
  LifeGainSequence sequence;
  EXPECT_TRUE(play(sequence, 50).empty()) << "idle until started";
  sequence.Start();
  // Spawn at the first step; 2 s = 100 steps later the first heart, then one
  // every 0.2 s = 10 steps.
  EXPECT_EQ(play(sequence, 200),
            (std::vector<std::string>{"spawn@1", "icon 0@101", "icon 1@111", "icon 2@121",
                                      "icon 3@131", "icon 4@141", "done@141"}));
  EXPECT_EQ(sequence.CurrentState(), LifeGainSequence::STATE_IDLE);
}

TEST(LifeGainSequenceTest, ARunStartedRightAfterAnotherWaitsForTheLastLaunchsInterval) {
  LifeGainSequence sequence;
  sequence.Start();
  play(sequence, 141);  // the last heart leaves at step 141
  sequence.Start();
  const auto events = play(sequence, 20, 142);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "spawn@151") << "0.2 s after the last launch";
}

}  // namespace
}  // namespace tarsel
