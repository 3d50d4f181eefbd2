#include <gtest/gtest.h>

#include "engine/learning/Academy.h"
#include "engine/learning/Agent.h"
#include "engine/learning/Brain.h"

namespace engine::learning {
namespace {

// Two situations told apart by one input; in each, one of three actions
// pays. A learner that works finds both within a few hundred episodes.
TEST(BrainTest, ItLearnsWhichActionPaysInEachSituation) {
  Brain brain("bandit", 2, 3, 5, LearnerSettings{8, 0.05, 0.9, 0.0, 4});
  Random world(6);
  for (int episode = 0; episode < 600; ++episode) {
    const bool left = world.below(2) == 0;
    const int action = brain.Decide(1, {left ? 1.f : 0.f, left ? 0.f : 1.f}, 0);
    const bool paid = action == (left ? 0 : 2);
    brain.EndEpisode(1, paid ? 1.0 : -1.0);
  }
  EXPECT_EQ(brain.updates(), 150) << "one update per batch of four";
  EXPECT_GT(brain.Probabilities({1, 0})[0], 0.9);
  EXPECT_GT(brain.Probabilities({0, 1})[2], 0.9);
}

TEST(BrainTest, OnlyTrainingLearnsAndTheStoredFormKeepsThePolicy) {
  Brain brain("fixed", 2, 3, 5);
  const std::string before = brain.ToText();
  for (BrainMode mode : {BrainMode::Sample, BrainMode::Greedy, BrainMode::Random}) {
    brain.SetMode(mode);
    brain.Decide(1, {1, 0}, 0);
    brain.EndEpisode(1, 1);
  }
  EXPECT_EQ(brain.ToText(), before);
  EXPECT_EQ(brain.updates(), 0);

  std::string error;
  auto back = Brain::FromText(before, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->name(), "fixed");
  EXPECT_EQ(back->ToText(), before);
  EXPECT_EQ(back->mode(), BrainMode::Greedy);
  EXPECT_FALSE(Brain::FromText("{\"brain\": 3}", error));
  EXPECT_NE(error.find("brain"), std::string::npos);
}

class CountingAgent : public Agent {
 public:
  std::vector<float> seen;
  int actions = 0;
  float value = 0;
  void CollectObservations() override { AddVectorObs({value, 1.0f}); }
  void AgentAction(const std::vector<float>& vectorAction, const std::string&) override {
    ASSERT_EQ(vectorAction.size(), 1u);
    EXPECT_GE(vectorAction[0], 0);
    EXPECT_LT(vectorAction[0], 3);
    seen = observations();
    ++actions;
  }
};

TEST(AcademyTest, DecisionsAreServedOnRequestOnly) {
  Academy academy;
  Brain brain("b", 2, 3, 1);
  CountingAgent a, b;
  a.GiveBrain(&brain);
  b.GiveBrain(&brain);
  a.JoinAcademy(&academy);
  b.JoinAcademy(&academy);
  EXPECT_NE(a.id(), b.id());
  a.value = 0.5f;
  a.RequestDecision();
  academy.EnvironmentStep();
  academy.EnvironmentStep();
  EXPECT_EQ(a.actions, 1);
  EXPECT_EQ(b.actions, 0);
  EXPECT_EQ(a.seen, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(academy.GetStepCount(), 2);
  {
    CountingAgent gone;
    gone.JoinAcademy(&academy);
    EXPECT_EQ(academy.agents().size(), 3u);
  }
  EXPECT_EQ(academy.agents().size(), 2u) << "an agent leaves its academy when it goes";
}

TEST(AcademyTest, RewardsAddSetAndEndWithTheEpisode) {
  Academy academy;
  LearnerSettings one;
  one.batch = 1;
  Brain brain("b", 2, 3, 1, one);
  CountingAgent a;
  a.GiveBrain(&brain);
  a.JoinAcademy(&academy);
  a.RequestDecision();
  academy.EnvironmentStep();
  a.AddReward(-0.01f);
  a.AddReward(-0.01f);
  EXPECT_FLOAT_EQ(a.GetReward(), -0.02f);
  a.SetReward(-1);
  EXPECT_FLOAT_EQ(a.GetReward(), -1);
  EXPECT_FLOAT_EQ(a.GetCumulativeReward(), -1);
  const std::string before = brain.ToText();
  a.Done();
  EXPECT_TRUE(a.IsDone());
  EXPECT_EQ(brain.updates(), 1) << "the finished episode is learnt from";
  EXPECT_NE(brain.ToText(), before);
  // A request after the end starts a fresh episode.
  a.RequestDecision();
  academy.EnvironmentStep();
  EXPECT_FALSE(a.IsDone());
  EXPECT_EQ(a.GetCumulativeReward(), 0);
}

}  // namespace
}  // namespace engine::learning
