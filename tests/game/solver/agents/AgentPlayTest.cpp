#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/learning/Brain.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/VantorConst.h"
#include "game/solver/agents/KorrinAgent.h"
#include "game/solver/agents/LensAgent.h"
#include "game/solver/agents/MirrorAgent.h"
#include "game/solver/agents/MoveAgent.h"
#include "tests/game/solver/agents/AgentTestSupport.h"

namespace tarsel {
namespace {

using engine::learning::Brain;
using engine::learning::BrainMode;
using testing::AgentBoard;
using testing::ReadAgentFixture;

// One light source at the centre facing +z, the plant on the diagonal at
// (4, 4): one right turn wins. A stone in the corner gives a move agent.
class AgentPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLog_ = VantorUtils::shouldLog;
    savedDev_ = VantorConst::IsDevelopmentEnabled;
    VantorUtils::shouldLog = true;
    VantorConst::IsDevelopmentEnabled = true;
    board_ = std::make_unique<AgentBoard>(ReadAgentFixture("turn_once.json"));
    ASSERT_TRUE(board_->controller);
    lensBrain_.SetMode(BrainMode::Random);
    moveBrain_.SetMode(BrainMode::Random);
    board_->academy->brains[AgentType::LENS] = &lensBrain_;
    board_->academy->brains[AgentType::MOVE] = &moveBrain_;
    // The curriculum's plant cell stays where the file has it.
    board_->academy->currentLevel = 99;
    board_->controller->StartEpisode();
    // Quiet agents: the tests below act for them, except where they play.
    SetBrains(false);
    ASSERT_TRUE(board_->level->player().waitUntilStill());
  }
  void SetBrains(bool on) {
    for (Agent* a : board_->shared().agentList) {
      if (dynamic_cast<LensAgent*>(a)) a->GiveBrain(on ? &lensBrain_ : nullptr);
      if (dynamic_cast<MoveAgent*>(a)) a->GiveBrain(on ? &moveBrain_ : nullptr);
    }
  }
  void TearDown() override {
    board_.reset();
    VantorUtils::shouldLog = savedLog_;
    VantorConst::IsDevelopmentEnabled = savedDev_;
  }
  template <class T>
  T* agent() {
    for (Agent* a : board_->shared().agentList)
      if (auto* t = dynamic_cast<T*>(a)) return t;
    return nullptr;
  }

  std::unique_ptr<AgentBoard> board_;
  Brain lensBrain_{"LensLearning", AgentController::OBSERVATION_COUNT, 3, 11};
  Brain moveBrain_{"MoveLearning", AgentController::OBSERVATION_COUNT, 5, 12};
  bool savedLog_ = false, savedDev_ = false;
};

TEST_F(AgentPlayTest, EveryMovableEntityGetsItsAgentAndTheBoardAKorrin) {
  auto& list = board_->shared().agentList;
  ASSERT_EQ(list.size(), 3u);
  ASSERT_TRUE(agent<LensAgent>() && agent<MoveAgent>() && agent<KorrinAgent>());
  EXPECT_EQ(agent<KorrinAgent>()->brain(), nullptr);
  // Fresh agents take the academy's brains.
  board_->controller->StartEpisode();
  EXPECT_EQ(agent<LensAgent>()->brain(), &lensBrain_);
  EXPECT_EQ(agent<MoveAgent>()->brain(), &moveBrain_);
  EXPECT_EQ(agent<LensAgent>()->resId, 0);
  EXPECT_NE(agent<LensAgent>()->target, nullptr);
  EXPECT_NE(agent<KorrinAgent>()->tPlatforms, nullptr);
  EXPECT_EQ(board_->shared().agentController, board_->controller);
}

TEST_F(AgentPlayTest, AnActionTurnsThroughTheControlsAndCostsThePenalty) {
  // Staying put moves nothing, yet it is an action and pays for itself.
  MoveAgent* move = agent<MoveAgent>();
  move->AgentAction({4}, "");
  EXPECT_FLOAT_EQ(move->GetReward(), -0.01f);
  EXPECT_TRUE(board_->shared().playedMoves.empty());

  LensAgent* lens = agent<LensAgent>();
  lens->AgentAction({1}, "");
  EXPECT_FLOAT_EQ(lens->GetReward(), -0.01f);
  ASSERT_EQ(board_->shared().playedMoves.size(), 1u);
  EXPECT_EQ(board_->shared().playedMoves[0], "3,3:cw");
}

TEST_F(AgentPlayTest, APushFollowsTheMoveTable) {
  MoveAgent* move = agent<MoveAgent>();
  move->AgentAction({3}, "");
  ASSERT_EQ(board_->shared().playedMoves.size(), 1u);
  EXPECT_EQ(board_->shared().playedMoves[0], "0,0:+x");
  board_->level->player().waitUntilStill();
  move->AgentAction({0}, "");
  ASSERT_EQ(board_->shared().playedMoves.size(), 2u);
  EXPECT_EQ(board_->shared().playedMoves[1], "1,0:+z");
}

TEST_F(AgentPlayTest, AnActionWhileSomethingAnimatesIsDropped) {
  engine::LogCapture log;
  board_->shared().IncreaseAnimationCount();
  agent<LensAgent>()->AgentAction({1}, "");
  agent<MoveAgent>()->AgentAction({3}, "");
  board_->shared().DecreaseAnimationCount();
  EXPECT_TRUE(board_->shared().playedMoves.empty());
  EXPECT_EQ(agent<LensAgent>()->GetReward(), 0.0f);
  EXPECT_EQ(agent<MoveAgent>()->GetReward(), 0.0f);
  EXPECT_TRUE(log.contains("Cycle Cancel action"));
  EXPECT_TRUE(log.contains("Cycle Move Cancel action"));
}

TEST_F(AgentPlayTest, AnEntityThatCannotBeSelectedCostsNoPenalty) {
  struct Case {
    const char* what;
    bool selectable;
    int moves;
  };
  const Case cases[] = {{"burning", false, 3}, {"no moves left", true, 0}};
  for (const Case& c : cases) {
    LensAgent* lens = agent<LensAgent>();
    lens->entityController->SetSelectable(c.selectable);
    board_->shared().SetMovesLeft(c.moves);
    board_->shared().bonusMovesLeft = 0;
    lens->AgentAction({1}, "");
    EXPECT_EQ(lens->GetReward(), 0.0f) << c.what;
    EXPECT_TRUE(board_->shared().playedMoves.empty()) << c.what;
    lens->entityController->SetSelectable(true);
  }
}

TEST_F(AgentPlayTest, NoAgentAsksForADecisionWhileAnythingAnimates) {
  SetBrains(true);
  int quietRequests = 0;
  bool sawAnimation = false;
  for (int frame = 0; frame < 240 && board_->academy->episodes.empty(); ++frame) {
    board_->host().advanceFrames(1);
    const bool animating = board_->shared().IsAnyObjectAnimating();
    sawAnimation = sawAnimation || animating;
    for (Agent* a : board_->shared().agentList) {
      if (!a->IsDecisionRequested()) continue;
      EXPECT_FALSE(animating) << "a decision was asked for mid-animation at frame " << frame;
      ++quietRequests;
    }
  }
  EXPECT_TRUE(sawAnimation) << "random play turned nothing";
  EXPECT_GT(quietRequests, 0);
}

TEST_F(AgentPlayTest, EndOfLevelRewardsFollowTheTable) {
  board_->shared().SetMovesLeft(2);
  board_->shared().bonusMovesLeft = 1;
  LensAgent* lens = agent<LensAgent>();
  MoveAgent* move = agent<MoveAgent>();
  KorrinAgent* korrin = agent<KorrinAgent>();
  lens->OnLevelSuccess();
  move->OnLevelSuccess();
  korrin->OnLevelSuccess();
  EXPECT_FLOAT_EQ(lens->GetCumulativeReward(), 3 * 0.3f + 1);
  EXPECT_FLOAT_EQ(move->GetCumulativeReward(), 3 * 0.3f + 1);
  EXPECT_FLOAT_EQ(korrin->GetCumulativeReward(), 1);
  EXPECT_TRUE(lens->IsDone() && move->IsDone() && korrin->IsDone());
}

TEST_F(AgentPlayTest, AWonLevelEndsTheEpisodeAndStartsTheLevelOver) {
  agent<LensAgent>()->AgentAction({1}, "");
  ASSERT_TRUE(board_->host().advanceUntil([&] { return !board_->academy->episodes.empty(); }, 20));
  ASSERT_EQ(board_->academy->episodes.size(), 1u);
  EXPECT_TRUE(board_->academy->episodes[0].won);
  EXPECT_EQ(board_->academy->episodes[0].movesUsed, 1);
  // A fresh board with fresh agents.
  EXPECT_TRUE(board_->shared().IsCurrentStatePlaying());
  EXPECT_TRUE(board_->shared().playedMoves.empty());
  EXPECT_EQ(board_->shared().agentList.size(), 3u);
  EXPECT_FALSE(agent<LensAgent>()->IsDone());
}

TEST_F(AgentPlayTest, ALostLevelEndsTheEpisodeToo) {
  // Turning left until the moves (and bonus moves) are spent never faces
  // the plant, which stands 45 degrees to the right.
  int turns = 0;
  while (board_->shared().GetTotalMovesLeft() > 0 && turns < 10) {
    agent<LensAgent>()->AgentAction({0}, "");
    ++turns;
    board_->level->player().waitUntilStill();
  }
  ASSERT_TRUE(board_->host().advanceUntil([&] { return !board_->academy->episodes.empty(); }, 20));
  EXPECT_FALSE(board_->academy->episodes[0].won);
  EXPECT_EQ(board_->academy->episodes[0].movesUsed, turns);
  EXPECT_GE(turns, 3);
}

}  // namespace
}  // namespace tarsel
