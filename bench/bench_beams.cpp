// A steady beam network on an 8 × 8 board of the shipped forest templates:
// three light sources, eight mirrors and a prism, thirteen segments at rest.
// Measures one physics step (every object's step work, then the physics
// world's step with its contacts) and one whole frame of one step, and
// counts the tweens the network starts per step, which must stay zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/MapEntity.h"
#include "game/light/XLayers.h"

namespace {

using tarsel::EntityTypeEnum;

struct Placed {
  EntityTypeEnum type;
  int x, z, steps, resourceId;
};

// Headings in 45-degree steps: 0 is +z, 2 is +x, 4 is -z. Mirrors at 1 turn
// +z to -x and +x to -z; at 3 they turn +z to +x and -z to -x.
const Placed kNetwork[] = {
    {EntityTypeEnum::LENS, 0, 0, 0, 0},    {EntityTypeEnum::MIRROR, 0, 7, 3, -1},
    {EntityTypeEnum::MIRROR, 7, 7, 1, -1}, {EntityTypeEnum::MIRROR, 7, 0, 3, -1},
    {EntityTypeEnum::LENS, 1, 2, 2, 1},    {EntityTypeEnum::MIRROR, 6, 2, 3, -1},
    {EntityTypeEnum::MIRROR, 6, 5, 1, -1}, {EntityTypeEnum::LENS, 3, 6, 4, 2},
    {EntityTypeEnum::PRISM, 3, 3, 0, -1},  {EntityTypeEnum::MIRROR, 5, 3, 3, -1},
    {EntityTypeEnum::MIRROR, 1, 3, 1, -1}, {EntityTypeEnum::MIRROR, 1, 6, 3, -1},
};
constexpr size_t kSegmentsAtRest = 13;

struct Network {
  engine::HeadlessHost host;
  std::unique_ptr<tarsel::GameSharedData> shared =
      tarsel::GameSharedData::GetMapBuilderSharedData();
  std::vector<std::unique_ptr<tarsel::MapEntity>> records;

  bool Build(std::string& why) {
    engine::Log::setQuiet(true);
    // The entity builder reports kinds the play state has not been told about
    // yet; the network below is checked on its own.
    engine::LogCapture quiet;  // keeps them off the output while it lives
    tarsel::XLayers::ApplyLayerCollisions(host.runtime().physics());
    shared->currentBiomePath = std::string(tarsel::XConst::PREFAB_BIOME_FOREST);
    engine::Scene& scene = host.scene();
    engine::Node* map = scene.createNode("PrefabMap");
    engine::Node* lights = map->createChild("lights");
    engine::Node* entities = map->createChild("entities");
    tarsel::ResourceIndicator::CreateIndicators(*shared, map->createChild("indicators"));
    engine::Resources& resources = host.runtime().resources();
    for (int x = 0; x < 8; ++x) {
      for (int z = 0; z < 8; ++z) {
        engine::Node* cell =
            resources.instantiate(shared->currentBiomePath + "platform", *map->createChild("cell"));
        if (!cell) return (why = "no platform template"), false;
        cell->setPosition({float(x), 0, float(z)});
      }
    }
    for (const Placed& p : kNetwork) {
      auto record = tarsel::MapEntity::CreateInstance(p.type);
      record->x = p.x;
      record->z = p.z;
      record->currentRotation = static_cast<tarsel::PrefabRotations>(p.steps);
      if (p.resourceId >= 0)
        record->resource = tarsel::MapEntityResource::CreateInstance(p.resourceId);
      engine::Node* node =
          resources.instantiate(record->GetEntityTypePath(shared->currentBiomePath), *entities);
      if (!node) return (why = "no template for an entity"), false;
      tarsel::EntityGenerator::GenerateEntity(*shared, *record, *node, {float(p.x), 0, float(p.z)},
                                              lights);
      records.push_back(std::move(record));
    }
    host.advanceSeconds(4.0);
    if (shared->mapLightControllers.size() != kSegmentsAtRest) {
      why = "the network has " + std::to_string(shared->mapLightControllers.size()) +
            " segments at rest, expected " + std::to_string(kSegmentsAtRest);
      return false;
    }
    if (shared->animatingObjectCount != 0) return (why = "the network does not settle"), false;
    return true;
  }
};

void BM_BeamNetworkPhysicsStep(benchmark::State& state) {
  Network network;
  std::string why;
  if (!network.Build(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::Runtime& runtime = network.host.runtime();
  const size_t tweensBefore = runtime.tweens().activeCount();
  for (auto _ : state) {
    runtime.scene().fixedUpdate();
    runtime.physics().step(engine::Clock::kFixedDeltaTime);
  }
  // Tweens are not advanced here, so every tween a step started is still there.
  state.counters["tween_starts_per_step"] = benchmark::Counter(
      double(runtime.tweens().activeCount() - tweensBefore) / double(state.iterations()));
  state.counters["segments"] = double(network.shared->mapLightControllers.size());
  state.counters["animating"] = double(network.shared->animatingObjectCount);
  state.counters["colliders"] = double(runtime.physics().colliderCount());
}
BENCHMARK(BM_BeamNetworkPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BeamNetworkFrame(benchmark::State& state) {
  Network network;
  std::string why;
  if (!network.Build(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::Runtime& runtime = network.host.runtime();
  for (auto _ : state)
    runtime.frame(engine::Clock::kFixedDeltaTime);  // exactly one physics step
  state.counters["segments"] = double(network.shared->mapLightControllers.size());
  state.counters["animating"] = double(network.shared->animatingObjectCount);
}
BENCHMARK(BM_BeamNetworkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
