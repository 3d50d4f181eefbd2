#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessHost.h"
#include "engine/learning/Brain.h"
#include "engine/platform/FileOps.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/Trainer.h"
#include "tests/game/solver/agents/AgentTestSupport.h"
#include "tests/tools/ProgramRun.h"

namespace tarsel {
namespace {

using engine::learning::Brain;

// Short enough for the sanitizer build: every brain still learns from at
// least one full batch, and random attempts are cut after 6 s of play.
TrainingOptions shortRun(uint64_t seed) {
  TrainingOptions o;
  o.episodes = 4;
  o.evaluationEpisodes = 2;
  o.episodeSeconds = 6;
  o.seed = seed;
  o.solve = false;
  return o;
}

// The same seed gives the same brains byte for byte; another seed others.
TEST(TrainerTest, TrainingIsRepeatable) {
  const TrainingResult a = Train(shortRun(3));
  ASSERT_EQ(a.error, "");
  const TrainingResult b = Train(shortRun(3));
  TrainingOptions other = shortRun(4);
  other.evaluationEpisodes = 0;
  const TrainingResult c = Train(other);
  EXPECT_TRUE(c.training.empty()) << "nothing measured";
  ASSERT_EQ(a.brains.size(), 3u);
  for (const auto& [type, text] : a.brains) {
    EXPECT_EQ(text, b.brains.at(type)) << BrainName(type);
    EXPECT_NE(text, c.brains.at(type)) << BrainName(type);
  }
  EXPECT_EQ(a.episodesPlayed, 4 * static_cast<int>(a.training.size()));
  // The measurement repeats too.
  ASSERT_FALSE(a.training.empty());
  ASSERT_FALSE(a.test.empty());
  ASSERT_EQ(a.training.size(), b.training.size());
  for (size_t i = 0; i < a.training.size(); ++i) {
    EXPECT_EQ(a.training[i].trainedWinRate, b.training[i].trainedWinRate) << a.training[i].path;
    EXPECT_EQ(a.training[i].randomWinRate, b.training[i].randomWinRate) << a.training[i].path;
    EXPECT_EQ(a.training[i].attempts, 2);
  }
}

TEST(TrainerTest, TheLevelSetsAreReadInIndexOrder) {
  std::string error;
  const auto training = LoadLevelSet("ai", error);
  ASSERT_EQ(error, "");
  ASSERT_GE(training.size(), 2u);
  EXPECT_EQ(training[0].first, std::string(LevelUtils::LEVEL_PREFIX_AI) + "0");
  EXPECT_EQ(training[1].first, std::string(LevelUtils::LEVEL_PREFIX_AI) + "1");
  EXPECT_NE(training[0].second.find("\"lvl_1\""), std::string::npos)
      << "the first training level is the one whose plant cell alternates";
  EXPECT_FALSE(LoadLevelSet("ai-test", error).empty());
  EXPECT_TRUE(LoadLevelSet("menu", error).empty());
  EXPECT_NE(error.find("unknown level set"), std::string::npos);
}

// The brains a solver build ships are the resources the controller loads
// when no brain is being trained.
TEST(TrainerTest, TheStoredBrainsLoadForEveryAgentType) {
  testing::AgentBoard board(testing::ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  struct Case {
    AgentType type;
    int actions;
  };
  for (const Case& c :
       {Case{AgentType::LENS, 3}, Case{AgentType::MIRROR, 3}, Case{AgentType::MOVE, 5}}) {
    Brain* brain = board.controller->GetBrain(c.type);
    ASSERT_NE(brain, nullptr) << BrainName(c.type);
    EXPECT_EQ(brain->name(), BrainName(c.type));
    EXPECT_EQ(brain->observationCount(), AgentController::OBSERVATION_COUNT);
    EXPECT_EQ(brain->actionCount(), c.actions);
  }
}

TEST(TarselTrainTest, WritesTheBrainsAndReportsEveryLevel) {
  test_support::ScratchDir out;
  auto run = test_support::RunProgram(
      "tarsel-train", {"--levels", "ai", "--episodes", "2", "--seed", "5", "--evaluate", "1",
                       "--episode-seconds", "6", "--no-solve", "--out", out.path()});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto report = nlohmann::json::parse(run.output.substr(run.output.find('{')));
  EXPECT_EQ(report["seed"], 5);
  ASSERT_TRUE(report["training"].is_array());
  EXPECT_FALSE(report["training"].empty());
  EXPECT_FALSE(report["test"].empty());
  for (const auto& level : report["training"]) {
    EXPECT_TRUE(level["trainedWinRate"].is_number());
    EXPECT_TRUE(level["randomWinRate"].is_number());
    EXPECT_TRUE(level["optimum"].is_null()) << "--no-solve asks no optimum";
  }
  for (AgentType type : {AgentType::LENS, AgentType::MIRROR, AgentType::MOVE}) {
    const auto file = engine::FileOps::readFile(out / BrainName(type));
    ASSERT_TRUE(file.ok()) << file.error;
    std::string error;
    EXPECT_TRUE(Brain::FromText(file.bytes, error)) << error;
  }
}

TEST(TarselTrainTest, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--levels", "menu", "--episodes", "2"}, "--levels"},
      {{"--levels", "ai", "--episodes", "0"}, "--episodes"},
      {{"--levels", "ai", "--seed", "12abc"}, "--seed"},
      {{"--levels", "ai", "--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    auto run = test_support::RunProgram("tarsel-train", c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tarsel
