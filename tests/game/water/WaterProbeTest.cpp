#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"
#include "game/_SurroundingChecker/ProximityController.h"

namespace tarsel::testing_water {
namespace {

// Settled water's view of its four sides (what stands on each, whether it is
// free) must be what a fresh look finds, step after step, while a block
// moves beside it: within its side, out of its reach, off to another side.
struct Path {
  std::string name;
  engine::Vec3 from, to;  // from the water's own place on the ground
};

// Runs in the physics step after the liquids, so it looks at the world just
// as they did.
class AfterLiquids : public engine::Behaviour {
 public:
  std::function<void()> check;
  void onFixedUpdate() override {
    if (check) check();
  }
};

class SettledView : public WaterFixture, public ::testing::WithParamInterface<Path> {};

TEST_P(SettledView, MatchesAFreshLookWhileABlockMoves) {
  // Powers 7 down to 1 fill the row; the last water cannot spread, so
  // nothing but the stone changes.
  Board(9, 1);
  engine::Node* stone = Stone(7, 0);
  Source(0, 0, 10);
  Run(9.0);
  BaseLiquidController* last = At(6, 0);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->Power(), 1);

  std::vector<std::string> differences;
  int steps = 0;
  auto* after = scene().createNode("check")->addComponent<AfterLiquids>();
  after->check = [&] {
    ++steps;
    ProximityController fresh(false);
    fresh.GetAvailableDirections(last->transformGraphic, BaseLiquidController::SpreadLayerMask());
    const ProximityController& held = *last->proximityController;
    for (int i = 0; i < ProximityController::ARRAY_SIZE_SIMPLE_CHECK; ++i) {
      const auto side = static_cast<size_t>(i);
      if (fresh.collisionInstanceIds[side] == held.collisionInstanceIds[side] &&
          fresh.collisionLayers[side] == held.collisionLayers[side] &&
          fresh.IsDirectionAvailable(i) == held.IsDirectionAvailable(i))
        continue;
      std::ostringstream out;
      const engine::Vec3 p = stone->position();
      out << "step " << steps << ", stone at " << p.x << "," << p.z << ": side " << i << " holds "
          << held.collisionInstanceIds[side].size() << " ids, a fresh look finds "
          << fresh.collisionInstanceIds[side].size();
      differences.push_back(out.str());
    }
  };

  const Path& path = GetParam();
  // Straight along a side the direction to the stone stays the same to the
  // last bit, so only its distance tells whether the water still meets it.
  engine::Vec3 ground = last->transformGraphic->position();
  ground.y = 0;
  const engine::Clock& clock = *scene().service<engine::Clock>();
  constexpr int kMoves = 60;
  for (int m = 0; m <= kMoves; ++m) {
    // One move by code before each physics step, as a slide would make.
    engine::Vec3 at = ground + path.from + (path.to - path.from) * (static_cast<float>(m) / kMoves);
    stone->setPosition(at);
    // Along the row, rounding in the transforms may leave the stone's centre
    // a last bit beside the line; nudged onto it, the direction is exact.
    for (int nudge = 0; nudge < 64 && path.from.z == 0 && path.to.z == 0; ++nudge) {
      const float off = stone->getComponent<engine::BoxCollider>()->bounds().center().z;
      if (off == ground.z) break;
      at.z = std::nextafter(at.z, off > ground.z ? -1.0f : 1.0f);
      stone->setPosition(at);
    }
    const uint64_t before = clock.fixedStepCount();
    while (clock.fixedStepCount() == before)
      Run(0.01);
  }
  Run(1.0);  // and standing still again
  EXPECT_GT(steps, kMoves);
  EXPECT_TRUE(differences.empty())
      << differences.size()
      << " differences, first: " << (differences.empty() ? "" : differences.front());
}

INSTANTIATE_TEST_SUITE_P(Moves, SettledView,
                         ::testing::Values(Path{"AwayAlongTheRow", {1, 0, 0}, {3.5f, 0, 0}},
                                           Path{"BackAlongTheRow", {3.5f, 0, 0}, {1, 0, 0}},
                                           Path{"OffSideways", {1, 0, 0}, {1, 0, 2.5f}},
                                           Path{"OffToADiagonal", {1, 0, 0}, {2, 0, 2}}),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tarsel::testing_water
