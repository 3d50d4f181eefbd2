#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/Entity/WoodController.h"
#include "game/Scripts/GameController/GameController.h"
#include "tests/game/light/BeamFixture.h"

namespace tarsel::testing_fire {

// The beam board of the light tests plus wood, ice and water built in code,
// a movement control and a gameplay controller whose only job here is the
// touch switch (its object stays inactive, so it never starts a level).
class FireFixture : public testing_light::BeamFixture {
 protected:
  FireFixture() {
    engine::Node* holder = scene().createNode("GameControllerHolder");
    holder->setActive(false);
    gameController = holder->addComponent<GameController>();
    touchInput = scene().createNode("TouchInput");
    gameController->tTouchInput = touchInput;
    shared->gameController = gameController;
    shared->directionController =
        scene().createNode("Direction")->addComponent<DirectionController>();
  }
  ~FireFixture() override {
    shared->gameController = nullptr;
    scene().setService<IceController::WaterQuery>(nullptr);
  }

  // A wooden block on (x, z): "Wood" with its model and an inactive "WoodVfx",
  // equipped as the entity builder does.
  WoodController& Wood(int x, int z) {
    engine::Node* node = entities->createChild("wood");
    node->setLayer(XLayers::LAYER_WOOD);
    node->addComponent<engine::BoxCollider>(engine::Vec3{0.8f, 0.9f, 0.8f});
    node->createChild("Wood")->createChild("WoodModel");
    node->createChild("WoodVfx")->setActive(false);
    EntityController& entity = Equip(EntityTypeEnum::WOOD, *node, x, z);
    if (!entity.woodController) {
      entity.woodController = node->addComponent<WoodController>(entity);
      entity.OnEntityInitialized();
    }
    return *entity.woodController.get();
  }

  // An ice block on (x, z), its own ice.
  IceController& IceBlock(int x, int z) {
    engine::Node* node = entities->createChild("ice");
    node->setLayer(XLayers::LAYER_ICE);
    node->addComponent<engine::BoxCollider>(engine::Vec3{0.86f, 0.96f, 0.86f});
    return AddIce(Equip(EntityTypeEnum::ICE, *node, x, z), *node);
  }

  // The ice as the entity builder and the entity's controller set it up,
  // unless the builder already did.
  IceController& AddIce(EntityController& entity, engine::Node& ice) {
    if (!entity.iceController) {
      entity.iceController = entity.node()->addComponent<IceController>(entity, ice);
      entity.iceController->Register(entity.sharedData);
      entity.OnEntityInitialized();
    }
    return *entity.iceController.get();
  }

  EntityController& Equip(EntityTypeEnum type, engine::Node& node, int x, int z) {
    auto record = MapEntity::CreateInstance(type);
    record->x = x;
    record->z = z;
    EntityController* controller = EntityGenerator::GenerateEntity(
        *shared, *record, node, {static_cast<float>(x), 0, static_cast<float>(z)}, lights);
    records.push_back(std::move(record));
    return *controller;
  }

  bool TouchEnabled() const { return touchInput->activeSelf(); }

  GameController* gameController = nullptr;
  engine::Node* touchInput = nullptr;
};

// Water as the ice sees it: each entry a water object with a trigger box
// reaching into the cell it flows to. Every question about a pushing
// water object is noted with the ice's state at that moment.
class FakeWater : public IceController::WaterQuery {
 public:
  struct Entry {
    engine::Node* node;
    IceController::WaterFlow flow;
  };

  std::optional<IceController::WaterFlow> FlowOf(const engine::Node& water) const override {
    for (const Entry& e : entries) {
      if (e.node == &water) {
        if (watched) statesSeen.push_back(watched->currentState);
        return e.flow;
      }
    }
    return std::nullopt;
  }
  std::vector<IceController::WaterFlow> Flows() const override {
    std::vector<IceController::WaterFlow> out;
    for (const Entry& e : entries)
      out.push_back(e.flow);
    return out;
  }

  std::vector<Entry> entries;
  const IceController* watched = nullptr;
  mutable std::vector<int32_t> statesSeen;
};

}  // namespace tarsel::testing_fire
