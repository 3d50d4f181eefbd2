// Water flowing on an 8 × 8 board of the shipped forest platforms inside its
// wall ring, from two sources of different kinds. A stone is put on both
// sources and taken off again every 4 simulated seconds, so the water keeps
// drying up and spreading again (spawns, removals, falls, kind changes)
// instead of lying still. Measures one physics step (every object's step
// work, then the physics world's step with its contacts) and whole frames of
// one step each, as simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/MapEntity.h"
#include "game/light/XLayers.h"

namespace {

constexpr int kSize = 8;
// Physics steps between putting the stones down and taking them away.
constexpr int kStepsPerPhase = 200;

struct Flow {
  engine::HeadlessHost host;
  std::unique_ptr<tarsel::GameSharedData> shared =
      tarsel::GameSharedData::GetMapBuilderSharedData();
  std::vector<std::unique_ptr<tarsel::MapEntity>> records;
  std::vector<engine::Node*> stones;
  engine::Node* blocks = nullptr;
  int step = 0;

  ~Flow() { engine::Log::setQuiet(false); }

  engine::Node* Block(engine::Node* parent, int x, int z, int layer) {
    engine::Node* n = parent->createChild("block");
    n->setLayer(layer);
    n->setPosition({float(x), 0, float(z)});
    n->addComponent<engine::BoxCollider>();
    return n;
  }

  bool Build(std::string& why) {
    engine::Log::setQuiet(true);
    // The builder reports kinds whose icons the bare play state does not
    // know; the flow is checked on its own below.
    engine::LogCapture quiet;  // keeps them off the output while it lives
    tarsel::XLayers::ApplyLayerCollisions(host.runtime().physics());
    engine::Scene& scene = host.scene();
    engine::Node* map = scene.createNode("PrefabMap");
    engine::Node* walls = map->createChild("walls");
    engine::Node* liquids = map->createChild("liquids");
    blocks = map->createChild("entities");
    tarsel::ResourceIndicator::CreateIndicators(*shared, map->createChild("indicators"));
    engine::Resources& resources = host.runtime().resources();
    const std::string platform = std::string(tarsel::XConst::PREFAB_BIOME_FOREST) + "platform";
    for (int x = -1; x <= kSize; ++x) {
      for (int z = -1; z <= kSize; ++z) {
        if (x < 0 || z < 0 || x == kSize || z == kSize) {
          engine::Node* wall = resources.instantiate(tarsel::XConst::PREFAB_WALLS, *walls);
          if (!wall) return (why = "no wall template"), false;
          wall->setLocalPosition({float(x), -1, float(z)});
          continue;
        }
        engine::Node* cell = resources.instantiate(platform, *map->createChild("cell"));
        if (!cell) return (why = "no platform template"), false;
        cell->setPosition({float(x), 0, float(z)});
      }
    }
    shared->maxPossibleLiquidFallCount = 2 * int(walls->childCount());
    struct SourceAt {
      int x, z, kind;
    };
    for (const SourceAt s : {SourceAt{1, 1, 10}, SourceAt{6, 5, 11}}) {
      auto record = tarsel::MapEntity::CreateInstance(tarsel::EntityTypeEnum::WATER_SOURCE);
      record->x = s.x;
      record->z = s.z;
      record->resource = tarsel::MapEntityResource::CreateInstance(s.kind);
      engine::Node* node = resources.instantiate(tarsel::XConst::PREFAB_ENTITY_WATER, *liquids);
      if (!node) return (why = "no water template"), false;
      tarsel::EntityController* c = tarsel::EntityGenerator::GenerateEntity(
          *shared, *record, *node, {float(s.x), 0, float(s.z)}, nullptr);
      if (!c->liquidController) {
        tarsel::BaseLiquidController::AttachLiquidController(*c);
        c->OnEntityInitialized();
      }
      records.push_back(std::move(record));
    }
    host.advanceSeconds(8.0);
    if (shared->animatingObjectCount != 0) return (why = "the water does not settle"), false;
    return true;
  }

  // Every kStepsPerPhase steps the stones come or go.
  void Toggle() {
    if (++step % kStepsPerPhase != 0) return;
    if (stones.empty()) {
      stones = {Block(blocks, 1, 1, tarsel::XLayers::LAYER_STONE),
                Block(blocks, 6, 5, tarsel::XLayers::LAYER_STONE)};
      return;
    }
    for (engine::Node* stone : stones)
      host.scene().destroyImmediate(stone);
    stones.clear();
  }
};

void BM_WaterFlowPhysicsStep(benchmark::State& state) {
  Flow flow;
  std::string why;
  if (!flow.Build(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::Runtime& runtime = flow.host.runtime();
  engine::Clock& clock = runtime.clock();
  size_t peakAnimating = 0;
  for (auto _ : state) {
    engine::Scene& scene = runtime.scene();
    // Pieces handed out since the last step start first, as in a frame.
    scene.startPending();
    // The clock counts the step as the frame loop does: liquids keep what
    // they learnt about their surroundings from one step to the next.
    clock.beginFixedStep();
    const auto start = std::chrono::steady_clock::now();
    scene.fixedUpdate();
    runtime.physics().step(engine::Clock::kFixedDeltaTime);
    const auto end = std::chrono::steady_clock::now();
    clock.endFixedStep();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // The rest of the frame, untimed: the spawns and removals run on tweens.
    scene.update();
    runtime.tweens().advance(engine::Clock::kFixedDeltaTime);
    scene.lateUpdate();
    peakAnimating = std::max(peakAnimating, size_t(std::max(0, flow.shared->animatingObjectCount)));
    flow.Toggle();
  }
  state.counters["peak_animating"] = double(peakAnimating);
  state.counters["colliders"] = double(runtime.physics().colliderCount());
}
BENCHMARK(BM_WaterFlowPhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WaterFlowFrame(benchmark::State& state) {
  Flow flow;
  std::string why;
  if (!flow.Build(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::Runtime& runtime = flow.host.runtime();
  for (auto _ : state) {
    runtime.frame(engine::Clock::kFixedDeltaTime);  // exactly one physics step
    flow.Toggle();
  }
  state.counters["sim_seconds_per_wall_second"] = benchmark::Counter(
      double(state.iterations()) * engine::Clock::kFixedDeltaTime, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WaterFlowFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Ten whole cycles of the stones coming and going, always the same frames, so
// two builds can be compared frame for frame (under a profiler too).
BENCHMARK(BM_WaterFlowFrame)
    ->Name("BM_WaterFlowFrame/cycles:10")
    ->Iterations(20 * kStepsPerPhase)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
