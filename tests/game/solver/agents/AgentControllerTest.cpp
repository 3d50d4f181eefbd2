#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/SolverAcademy.h"
#include "game/solver/agents/SolverConstants.h"
#include "tests/game/solver/agents/AgentTestSupport.h"

namespace tarsel {
namespace {

using testing::AgentBoard;
using testing::ReadAgentFixture;

// The scan of a known 5 x 5 board, cell by cell. The board lies at cells 0-4
// and its ring of walls at -1 and 5, so the 7 x 7 scan sees walls on row and
// column 5 and nothing beyond.
TEST(AgentScanTest, ASmallKnownBoardScansValueByValue) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  const std::vector<float> scan = board.controller->GetMapStatus();
  ASSERT_EQ(scan.size(), 196u);

  struct Cell {
    float kind, heading, ice;
  };
  const Cell platform{0.0666f, 0, 0}, wall{0, 0, 0}, nothing{0, 0, 0};
  std::map<std::pair<int, int>, Cell> special = {
      {{1, 1}, {0.2f, 0.25f, 0}},      // light source (kind 3 of 15) turned to +x
      {{3, 1}, {0.2666f, 0.375f, 1}},  // mirror (4) at 135 degrees, under ice
      {{1, 3}, {0.1333f, 0, 0}},       // plant (2)
      {{3, 3}, {0.3333f, 0, 0}},       // stone (5)
      {{0, 4}, wall},                  // a gap holds the board's wall block
  };
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      Cell want = platform;
      if (i == 5 || j == 5) want = wall;
      if (i == 6 || j == 6) want = nothing;
      if (auto it = special.find({i, j}); it != special.end()) want = it->second;
      const size_t k = static_cast<size_t>(i * 7 + j);
      EXPECT_FLOAT_EQ(scan[k], want.kind) << "kind at " << i << "," << j;
      EXPECT_FLOAT_EQ(scan[49 + k], want.heading) << "heading at " << i << "," << j;
      EXPECT_FLOAT_EQ(scan[98 + k], want.ice) << "ice at " << i << "," << j;
      EXPECT_EQ(scan[147 + k], 0.0f) << "the fourth plane is unused";
    }
  }
}

TEST(AgentScanTest, ThePrettyScanNamesEveryCell) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  board.controller->prettyPrint = true;
  board.controller->GetMapStatus();
  const auto& pretty = board.controller->rayPerceivePretty;
  ASSERT_EQ(pretty.size(), 49u);
  EXPECT_EQ(pretty[0], "p[0,0],0,0");
  EXPECT_EQ(pretty[1 * 7 + 1], "lens[1,1],0.25,0");
  EXPECT_EQ(pretty[3 * 7 + 1], "mirror[3,1],0.375,1");
  EXPECT_EQ(pretty[6 * 7 + 6], "Gap[6,6],0,0");
}

TEST(AgentScanTest, HeadingsAreWholeDegreesOfATurn) {
  struct Case {
    float degrees, fraction;
  };
  const Case cases[] = {
      {0, 0},     {90, 0.25f},       {359.6f, 0},       {-45, 0.875f},
      {0.5f, 0},  {1.5f, 2 / 360.f}, {2.5f, 2 / 360.f}, {720.4f, 0},
      {-0.4f, 0}, {405, 0.125f},     {134.7f, 0.375f},  {-360, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AgentController::Clamp0360(c.degrees), c.fraction) << c.degrees;
}

TEST(AgentPacingTest, DecisionsComeEveryFiveQuietStepsWhilePlaying) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  GameSharedData& shared = board.shared();
  shared.SetStatePlaying();
  struct Case {
    const char* what;
    int32_t state;
    int moves;
    bool animating;
    int counter;
    bool decides;
    int counterAfter;
  };
  const Case cases[] = {
      {"counter run out", GameSharedData::STATE_PLAYING, 3, false, 0, true, 5},
      {"counter below zero", GameSharedData::STATE_PLAYING, 3, false, -2, true, 5},
      {"counting down", GameSharedData::STATE_PLAYING, 3, false, 3, false, 2},
      {"animating holds it at five", GameSharedData::STATE_PLAYING, 3, true, 2, false, 5},
      {"level lost", GameSharedData::STATE_COMPLETED_FAIL, 3, false, 0, false, 0},
      {"level won", GameSharedData::STATE_COMPLETED_SUCCESS, 3, false, 0, false, 0},
      {"no moves left", GameSharedData::STATE_PLAYING, 0, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    shared.currentState = c.state;
    shared.SetMovesLeft(c.moves);
    shared.bonusMovesLeft = 0;
    shared.animatingObjectCount = c.animating ? 1 : 0;
    int counter = c.counter;
    EXPECT_EQ(board.controller->CheckRequest(counter), c.decides) << c.what;
    EXPECT_EQ(counter, c.counterAfter) << c.what;
  }
  shared.animatingObjectCount = 0;
}

TEST(AgentCurriculumTest, EachStageOffersItsCandidateCells) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  AgentController& c = *board.controller;
  struct Case {
    int stage;
    size_t candidates;
    bool stone;
  };
  // Stage 0 is every cell of this 5 x 5 board; 4 keeps stage 3's cells but
  // places no stone.
  const Case cases[] = {
      {0, 25, false}, {1, 12, false}, {2, 24, false}, {3, 16, true}, {4, 16, false}};
  for (const Case& k : cases) {
    board.academy->currentLevel = k.stage;
    c.ReloadPositions();
    EXPECT_EQ(c.positions.size(), k.candidates) << "stage " << k.stage;
    ASSERT_TRUE(c.plantXz) << "stage " << k.stage;
    EXPECT_EQ(c.stoneXz.has_value(), k.stone) << "stage " << k.stage;
    EXPECT_EQ(board.academy->plantXz, c.plantXz);
  }
  // The academy's reset moves the stage on.
  board.academy->currentLevel = 0;
  board.academy->AcademyReset();
  EXPECT_EQ(board.academy->currentLevel, 1);
}

// The stone stands halfway between the centre and the plant, the halving
// truncated towards zero: the plant at "0,3" puts it at (2, 3), not (1, 3).
TEST(AgentCurriculumTest, StageThreePutsTheStoneHalfwayToTheCentre) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  const std::map<std::pair<int, int>, std::pair<int, int>> expected = {
      {{0, 3}, {2, 3}}, {{1, 3}, {2, 3}}, {{5, 3}, {4, 3}}, {{6, 3}, {4, 3}},
      {{3, 0}, {3, 2}}, {{3, 1}, {3, 2}}, {{3, 5}, {3, 4}}, {{3, 6}, {3, 4}},
      {{0, 0}, {2, 2}}, {{1, 1}, {2, 2}}, {{5, 5}, {4, 4}}, {{6, 6}, {4, 4}},
      {{0, 6}, {2, 4}}, {{1, 5}, {2, 4}}, {{5, 1}, {4, 2}}, {{6, 0}, {4, 2}}};
  board.academy->currentLevel = 3;
  std::set<std::pair<int, int>> seen;
  for (int pick = 0; pick < 400; ++pick) {
    board.controller->ReloadPositions();
    ASSERT_TRUE(board.controller->plantXz && board.controller->stoneXz);
    auto it = expected.find(*board.controller->plantXz);
    ASSERT_NE(it, expected.end()) << "a plant cell outside the stage's list";
    EXPECT_EQ(*board.controller->stoneXz, it->second);
    EXPECT_EQ(board.controller->GetStoneXZ(), board.controller->stoneXz);
    seen.insert(it->first);
  }
  EXPECT_EQ(seen.size(), expected.size()) << "the picks reach every candidate";
}

TEST(AgentCurriculumTest, TheFirstTrainingLevelAlternatesItsPlantCell) {
  std::string text = ReadAgentFixture("turn_once.json");
  text.replace(text.find("lvl_902"), 7, "lvl_1");
  AgentBoard board(text);
  ASSERT_TRUE(board.controller);
  using Cell = std::optional<std::pair<int, int>>;
  EXPECT_EQ(board.controller->GetPlantXz(), (Cell{{0, 3}}));
  EXPECT_EQ(board.controller->GetPlantXz(), (Cell{{6, 3}}));
  EXPECT_EQ(board.controller->GetPlantXz(), (Cell{{0, 3}}));

  AgentBoard other(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(other.controller);
  other.controller->plantXz = std::pair{2, 4};
  EXPECT_EQ(other.controller->GetPlantXz(), (Cell{{2, 4}}));
  EXPECT_EQ(other.controller->GetPlantXz(), (Cell{{2, 4}}));
}

TEST(AgentCurriculumTest, TheLevelSetUpPlacesPlantAndStoneOnMarkedLevelsOnly) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  AgentController& c = *board.controller;
  c.plantXz = std::pair{0, 3};
  c.stoneXz = std::pair{2, 3};
  const std::string marked = c.SetUpLevelText(ReadAgentFixture("turn_once.json"));
  const auto level = nlohmann::json::parse(marked);
  int plants = 0, stones = 0;
  for (const auto& e : level["mapItemList"]) {
    if (e["entityType"] == 10) {
      ++plants;
      EXPECT_EQ(e["x"], 0);
      EXPECT_EQ(e["z"], 3);
    }
    if (e["entityType"] == 31) {
      ++stones;
      EXPECT_EQ(e["x"], 2);
      EXPECT_EQ(e["z"], 3);
    }
  }
  EXPECT_EQ(plants, 1);
  EXPECT_EQ(stones, 1) << "the level's own stone moves; no second one is added";

  const std::string plain = ReadAgentFixture("scan.json");
  EXPECT_EQ(c.SetUpLevelText(plain), plain);
  EXPECT_EQ(c.SetUpLevelText("not json"), "not json");
}

TEST(AgentBrainTest, AnUnknownAgentTypeIsAnArgumentError) {
  AgentBoard board(ReadAgentFixture("scan.json"));
  ASSERT_TRUE(board.controller);
  try {
    board.controller->GetBrain(static_cast<AgentType>(7));
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("agentType"), std::string::npos) << e.what();
  }
  const engine::learning::AgentParameters p = board.controller->GetAgentParameters();
  EXPECT_TRUE(p.onDemandDecisions);
  EXPECT_EQ(p.maxStep, 0);
  EXPECT_TRUE(p.resetOnDone);
}

TEST(SolverConstantsTest, CellsParseAndPicksStayInTheList) {
  EXPECT_EQ(SolverConstants::ParseCell("6,0"), (std::optional<std::pair<int, int>>{{6, 0}}));
  for (const char* bad : {"", "3", "3,", ",3", "a,b", "1,2,3", "1 ,2"})
    EXPECT_FALSE(SolverConstants::ParseCell(bad)) << bad;
  engine::learning::Random random(5);
  EXPECT_FALSE(SolverConstants::GetCoordinates({}, random));
  const std::vector<std::string> one = {"4,2"};
  EXPECT_EQ(SolverConstants::GetCoordinates(one, random),
            (std::optional<std::pair<int, int>>{{4, 2}}));
  EXPECT_EQ(SolverConstants::PLANT_POSITIONS_1.size(), 12u);
  EXPECT_EQ(SolverConstants::PLANT_POSITIONS_2.size(), 24u);
  EXPECT_EQ(SolverConstants::PLANT_WITH_STONE_POSITIONS.size(), 16u);
}

}  // namespace
}  // namespace tarsel
