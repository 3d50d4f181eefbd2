#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/level/EntityGenerator.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"
#include "game/light/XLayers.h"

namespace tarsel::testing_light {

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// A board in the headless engine on the small templates of
// tests/fixtures/light: entities are equipped by the real entity builder,
// beams hang under "lights", and every kind has its indicator.
class BeamFixture : public ::testing::Test {
 protected:
  static constexpr std::string_view kBiome = "_TarselContent/XPrefabs/InGame/biomes/test/";
  // Height at which beams cross the board in these templates.
  static constexpr float kBeamHeight = 0.3f;

  BeamFixture() : host(engine::Runtime::Options{TARSEL_FIXTURE_DIR "/light"}, 5) {
    XLayers::ApplyLayerCollisions(runtime().physics());
    shared = GameSharedData::GetMapBuilderSharedData();
    shared->currentBiomePath = std::string(kBiome);
    engine::Node* map = scene().createNode("PrefabMap");
    lights = map->createChild("lights");
    entities = map->createChild("entities");
    indicators = map->createChild("indicators");
    indicatorNodes = ResourceIndicator::CreateIndicators(*shared, indicators);
  }
  ~BeamFixture() override { scene().clear(); }

  engine::Runtime& runtime() { return host.runtime(); }
  engine::Scene& scene() { return host.scene(); }
  engine::TweenManager& tweens() { return runtime().tweens(); }

  // An entity of `type` from the fixture template `name` on cell (x, z),
  // turned by `steps` × 45 degrees; `resourceId` >= 0 gives it a resource.
  EntityController& Build(EntityTypeEnum type, std::string_view name, int x, int z, int steps = 0,
                          int resourceId = -1, bool inIce = false) {
    auto record = MapEntity::CreateInstance(type);
    record->x = x;
    record->z = z;
    record->currentRotation = static_cast<PrefabRotations>(steps);
    record->hasIceLayer = inIce;
    if (resourceId >= 0) record->resource = MapEntityResource::CreateInstance(resourceId);
    engine::Node* node =
        runtime().resources().instantiate(std::string(kBiome) + std::string(name), *entities);
    EXPECT_NE(node, nullptr) << name;
    EntityController* controller = EntityGenerator::GenerateEntity(
        *shared, *record, *node, {static_cast<float>(x), 0, static_cast<float>(z)}, lights);
    records.push_back(std::move(record));
    return *controller;
  }
  EntityController& Lens(int x, int z, int steps, int resourceId = 0) {
    return Build(EntityTypeEnum::LENS, "lens", x, z, steps, resourceId);
  }
  EntityController& Mirror(int x, int z, int steps) {
    return Build(EntityTypeEnum::MIRROR, "mirror", x, z, steps);
  }
  // A plain obstacle (no entity controller) from template `name`.
  engine::Node* Block(std::string_view name, float x, float z) {
    engine::Node* node =
        runtime().resources().instantiate(std::string(kBiome) + std::string(name), *entities);
    node->setPosition({x, 0, z});
    return node;
  }

  // The rotation control's turn: told before, 0.5 s of turning, told after.
  void Turn(EntityController& entity, float degrees) {
    RotationReceiver* receiver = entity.rotationReceiver;
    ASSERT_NE(receiver, nullptr);
    receiver->StartRotation();
    tweens()
        .rotateBy(*entity.node()->child(0), engine::Vec3::up(), degrees, 0.5f)
        .onComplete([receiver] { receiver->FinishRotation(); });
  }

  void Run(double seconds) { host.advanceSeconds(seconds); }

  std::vector<LightController*> Beams() const {
    std::vector<LightController*> out;
    for (const auto& [id, light] : shared->mapLightControllers)
      out.push_back(light);
    return out;
  }
  // The live segment heading along `direction`, or nullptr.
  LightController* BeamHeading(engine::Vec3 direction) const {
    for (LightController* light : Beams()) {
      if (engine::Vec3::distance(light->node()->forward(), direction) < 1e-3f) return light;
    }
    return nullptr;
  }
  static float Length(const LightController& light) { return light.node()->localScale().z; }

  engine::LogCapture log;  // keeps expected complaints off the test output
  engine::HeadlessHost host;
  std::unique_ptr<GameSharedData> shared;
  engine::Node* lights = nullptr;
  engine::Node* entities = nullptr;
  engine::Node* indicators = nullptr;
  std::map<int, engine::Node*> indicatorNodes;
  std::vector<std::unique_ptr<MapEntity>> records;
};

}  // namespace tarsel::testing_light
