#include <cstdlib>
#include <optional>
#include <ostream>

#include "game/light/MaterialParameters.h"

#include "WaterFixture.h"

namespace tarsel::testing_water {
namespace {

int Manhattan(Cell a, Cell b) {
  return std::abs(a.first - b.first) + std::abs(a.second - b.second);
}

using Flow = WaterFixture;

TEST_F(Flow, SourceBuildsItsPoolsAndStandsAtFullPower) {
  Board(3, 3);
  BaseLiquidController& source = Source(1, 1, 10);
  EXPECT_TRUE(source.isSource);
  EXPECT_EQ(source.Power(), 7);
  EXPECT_EQ(source.GetMaxPossibleChildCount(), 112);
  ASSERT_NE(source.liquidPuddlePool, nullptr);
  ASSERT_NE(source.liquidFallPool, nullptr);
  EXPECT_EQ(source.liquidPuddlePool->idleEntityPool().size(), 112u);
  EXPECT_EQ(static_cast<int>(source.liquidFallPool->idleEntityPool().size()),
            shared->maxPossibleLiquidFallCount);
  // Every piece is found through its root and its graphic, and knows its source.
  for (engine::Node* piece : source.liquidPuddlePool->idleEntityPool()) {
    BaseLiquidController* root = shared->getLiquidController(piece->instanceId());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, shared->getLiquidController(piece->child(0)->instanceId()));
    EXPECT_EQ(root->_sourceBaseLiquidController, &source);
    EXPECT_FALSE(piece->activeSelf());
  }
}

// Open 13 × 13 field, source in the middle: ring d fills during second d
// and settles at power 7 - d; ring 7 stays dry.
TEST_F(Flow, PowersFallByOnePerRingAndRingsSettleOneSecondApart) {
  Board(13, 13);
  const Cell centre{6, 6};
  Source(centre.first, centre.second, 10);
  struct Sample {
    double at;  // seconds since start
    int settledUpTo, expandingRing;
  };
  double now = 0;
  for (const Sample s : {Sample{0.5, 0, 1}, Sample{1.5, 1, 2}, Sample{2.5, 2, 3}}) {
    Run(s.at - now);
    now = s.at;
    for (const auto& [cell, liquid] : Liquids(false)) {
      const int d = Manhattan(cell, centre);
      if (d == 0) continue;
      ASSERT_LE(d, s.expandingRing) << "at " << s.at << " s";
      EXPECT_EQ(liquid->currentState, d <= s.settledUpTo ? BaseLiquidController::STATE_IDLE
                                                         : BaseLiquidController::STATE_EXPAND)
          << "ring " << d << " at " << s.at << " s";
    }
    int expanding = 0;
    for (const auto& [cell, liquid] : Liquids(false))
      expanding += Manhattan(cell, centre) == s.expandingRing;
    EXPECT_EQ(expanding, 4 * s.expandingRing) << "at " << s.at << " s";
  }
  Run(6.0);
  const std::map<Cell, int> powers = Powers();
  for (int x = 0; x < 13; ++x)
    for (int z = 0; z < 13; ++z) {
      const int d = Manhattan({x, z}, centre);
      if (d >= 7) {
        EXPECT_FALSE(powers.count({x, z})) << x << "," << z;
      } else {
        ASSERT_TRUE(powers.count({x, z})) << x << "," << z;
        EXPECT_EQ(powers.at({x, z}), 7 - d) << x << "," << z;
      }
    }
  EXPECT_TRUE(FallCells().empty());
  EXPECT_EQ(shared->animatingObjectCount, 0);

  // The cell east of the source flows east: the wave float goes out negated,
  // the sideways pulls of its two equal neighbours cancel, and the water
  // wears its kind's colour.
  BaseLiquidController* east = At(7, 6);
  ASSERT_NE(east, nullptr);
  ASSERT_NE(east->liquidMaterial, nullptr);
  EXPECT_NEAR(
      east->liquidMaterial->GetFloat(LiquidFlowHelper::SHADER_PARAM_WAVE_DIRECTION_X).value_or(0),
      -LiquidFlowHelper::WAVE_SPEED, 1e-5f);
  EXPECT_NEAR(
      east->liquidMaterial->GetFloat(LiquidFlowHelper::SHADER_PARAM_WAVE_DIRECTION_Z).value_or(0),
      0, 1e-5f);
  const std::optional<engine::Color> color =
      east->liquidMaterial->GetColor(BaseLiquidController::SHADER_COLOR);
  ASSERT_TRUE(color.has_value());
  EXPECT_EQ(*color, shared->mapResourceInfos.at(10)->color);
}

// Corridor x = 0 … 6 walled all round, source at x = 0: puddles of power 6 … 1.
// Each liquid of power 2 or more gets one fall on each walled side; the
// power-1 cell at the end gets none.
std::multiset<Cell> CorridorFalls() {
  std::multiset<Cell> falls{{-1, 0}, {0, -1}, {0, 1}};
  for (int x = 1; x <= 5; ++x)
    falls.insert({{x, -1}, {x, 1}});
  return falls;
}

TEST_F(Flow, FallsPourOverWallsFromPowerTwoUpAndOnlyOncePerSide) {
  Board(7, 1);
  Source(0, 0, 10);
  Run(8.0);
  EXPECT_EQ(FallCells(), CorridorFalls());
  // Settled falls stay: fed by the puddle behind them, never re-made.
  Run(3.0);
  EXPECT_EQ(FallCells(), CorridorFalls());
  for (const auto& [cell, fall] : Liquids(true))
    EXPECT_EQ(fall->currentState, BaseLiquidController::STATE_IDLE);
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

TEST_F(Flow, StoneOnAPuddleCutsTheWaterBeyondAndItFlowsBackWhenTheStoneGoes) {
  Board(7, 1);
  Source(0, 0, 10);
  Run(8.0);
  const std::map<Cell, int> full = Powers();
  ASSERT_EQ(full.size(), 7u);

  engine::Node* stone = Stone(3, 0);
  Run(4.0);
  EXPECT_EQ(Powers(), (std::map<Cell, int>{{{0, 0}, 7}, {{1, 0}, 6}, {{2, 0}, 5}}));
  for (const Cell& cell : FallCells())
    EXPECT_LT(cell.first, 3) << "a fall beside the cut-off part stayed";

  scene().destroyImmediate(stone);
  Run(6.0);
  EXPECT_EQ(Powers(), full);
  EXPECT_EQ(FallCells(), CorridorFalls());
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

TEST_F(Flow, StoneOnTheSourceDriesEverythingAndTheSourceRegrowsWhenFree) {
  Board(7, 1);
  BaseLiquidController& source = Source(0, 0, 10);
  Run(8.0);
  engine::Node* stone = Stone(0, 0);
  Run(9.0);
  EXPECT_EQ(source.currentState, BaseLiquidController::STATE_GONE);
  EXPECT_EQ(Powers(), (std::map<Cell, int>{{{0, 0}, 7}}));
  EXPECT_TRUE(FallCells().empty());
  EXPECT_EQ(shared->animatingObjectCount, 0);

  scene().destroyImmediate(stone);
  Run(1.5);
  EXPECT_EQ(source.currentState, BaseLiquidController::STATE_IDLE);
  Run(7.0);
  EXPECT_EQ(Powers().size(), 7u);
  EXPECT_EQ(FallCells(), CorridorFalls());
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

// The level only ends once the count of running animations is back at 0, so
// every way of taking a puddle away, mid-spawn or settled, at once or
// animated, must leave it exact when the water has refilled.
struct Removal {
  double after;  // 0.5 s: the puddle is still spawning; 1.5 s: settled
  bool forced;
};
void PrintTo(const Removal& r, std::ostream* os) {
  *os << (r.forced ? "forced" : "animated") << " removal after " << r.after << " s";
}
class FlowRemoval : public WaterFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(FlowRemoval, TakingAPuddleAwayLeavesTheAnimationCountExact) {
  const Removal c = GetParam();
  Board(3, 1);
  Source(0, 0, 10);
  Run(c.after);
  BaseLiquidController* puddle = At(1, 0);
  ASSERT_NE(puddle, nullptr);
  ASSERT_EQ(puddle->currentState,
            c.after < 1 ? BaseLiquidController::STATE_EXPAND : BaseLiquidController::STATE_IDLE);
  puddle->OnDespawnLiquid(c.forced);
  Run(8.0);
  EXPECT_EQ(Powers(), (std::map<Cell, int>{{{0, 0}, 7}, {{1, 0}, 6}, {{2, 0}, 5}}));
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

INSTANTIATE_TEST_SUITE_P(SpawningOrSettled, FlowRemoval,
                         ::testing::Values(Removal{0.5, false}, Removal{0.5, true},
                                           Removal{1.5, false}, Removal{1.5, true}),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                           return std::string(info.param.after < 1 ? "Spawning" : "Settled") +
                                  (info.param.forced ? "Forced" : "Animated");
                         });

// Two kinds meeting on a 9 × 3 field from sources at both ends of the middle
// row. Each cell must carry one less than its strongest settled neighbour
// and the kind of the first of those in the order back, right, left,
// forward of the cell's own axes.
TEST_F(Flow, KindsMeetingTakeTheStrongerSideAndTiesGoBackRightLeftForward) {
  Board(9, 3);
  Source(0, 1, 10);
  Source(8, 1, 12);
  Run(10.0);
  std::map<Cell, BaseLiquidController*> cells;
  for (const auto& [cell, liquid] : Liquids(false))
    cells[cell] = liquid;
  ASSERT_EQ(cells.size(), 27u);
  int ties = 0;
  for (const auto& [cell, liquid] : cells) {
    if (liquid->isSource) continue;
    const engine::Vec3 right = liquid->transform->right();
    const engine::Vec3 forward = liquid->transform->forward();
    int best = 0, bestKind = -1, strongestSides = 0;
    for (const engine::Vec3 axis : {-forward, right, -right, forward}) {
      const Cell n{cell.first + static_cast<int>(std::lround(axis.x)),
                   cell.second + static_cast<int>(std::lround(axis.z))};
      const auto it = cells.find(n);
      if (it == cells.end()) continue;
      const int p = it->second->Power();
      if (p > best) {
        best = p;
        bestKind = it->second->resourceInfo.id;
        strongestSides = 1;
      } else if (p == best && it->second->resourceInfo.id != bestKind) {
        ++strongestSides;
      }
    }
    ties += strongestSides > 1;
    EXPECT_EQ(liquid->Power(), best - 1) << cell.first << "," << cell.second;
    EXPECT_EQ(liquid->resourceInfo.id, bestKind) << cell.first << "," << cell.second;
  }
  // The middle column is where the two sides tie.
  EXPECT_GT(ties, 0);
  EXPECT_EQ(At(1, 1)->resourceInfo.id, 10);
  EXPECT_EQ(At(7, 1)->resourceInfo.id, 12);
}

}  // namespace
}  // namespace tarsel::testing_water
