#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/EntityPoolHelper.h"
#include "game/level/MapEntity.h"
#include "game/light/XLayers.h"

namespace tarsel::testing_water {

using Cell = std::pair<int, int>;

// A board built in code on the shipped water and wall templates: a `w` × `d`
// field whose border ring and gaps are wall blocks, water sources made by the real
// entity builder, and stones as bare blocks.
class WaterFixture : public ::testing::Test {
 protected:
  WaterFixture() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}, 7) {
    XLayers::ApplyLayerCollisions(host.runtime().physics());
    shared = GameSharedData::GetMapBuilderSharedData();
    engine::Node* map = scene().createNode("PrefabMap");
    walls = map->createChild("walls");
    liquids = map->createChild("liquids");
    blocks = map->createChild("entities");
    ResourceIndicator::CreateIndicators(*shared, map->createChild("indicators"));
  }
  ~WaterFixture() override { scene().clear(); }

  // Without the gameplay controller the kinds' icon objects are not entered
  // where entities look them up; that complaint is expected, nothing else.
  void TearDown() override {
    for (const engine::LogCapture::Line& line : log.lines()) {
      if (line.level >= engine::LogLevel::Warning) {
        EXPECT_NE(line.text.find("no resource indicator"), std::string::npos) << line.text;
      }
    }
  }

  engine::Scene& scene() { return host.scene(); }

  // The field and its border ring; `gaps` are wall cells inside it.
  void Board(int w, int d, const std::set<Cell>& gaps = {}) {
    for (int x = -1; x <= w; ++x)
      for (int z = -1; z <= d; ++z)
        if (x < 0 || z < 0 || x == w || z == d || gaps.count({x, z})) Wall(x, z);
    shared->maxPossibleLiquidFallCount = 2 * static_cast<int>(walls->childCount());
  }
  engine::Node* Block(engine::Node* parent, int x, int z, int layer) {
    engine::Node* n = parent->createChild("block");
    n->setLayer(layer);
    n->setPosition({static_cast<float>(x), 0, static_cast<float>(z)});
    n->addComponent<engine::BoxCollider>();
    return n;
  }
  // The shipped wall block, seated one cell down as the board builder does.
  void Wall(int x, int z) {
    engine::Node* wall = host.runtime().resources().instantiate(XConst::PREFAB_WALLS, *walls);
    ASSERT_NE(wall, nullptr);
    wall->setLocalPosition({static_cast<float>(x), -1, static_cast<float>(z)});
  }
  engine::Node* Stone(int x, int z) { return Block(blocks, x, z, XLayers::LAYER_STONE); }

  BaseLiquidController& Source(int x, int z, int kind) {
    auto record = MapEntity::CreateInstance(EntityTypeEnum::WATER_SOURCE);
    record->x = x;
    record->z = z;
    record->resource = MapEntityResource::CreateInstance(kind);
    engine::Node* node =
        host.runtime().resources().instantiate(XConst::PREFAB_ENTITY_WATER, *liquids);
    EXPECT_NE(node, nullptr);
    EntityController* c = EntityGenerator::GenerateEntity(
        *shared, *record, *node, {static_cast<float>(x), 0, static_cast<float>(z)}, nullptr);
    if (!c->liquidController) {
      BaseLiquidController::AttachLiquidController(*c);
      c->OnEntityInitialized();
    }
    records.push_back(std::move(record));
    return *c->liquidController.get();
  }

  void Run(double seconds) { host.advanceSeconds(seconds); }

  static Cell CellOf(const engine::Node& n) {
    const engine::Vec3 p = n.position();
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
  }
  // Every active liquid of one kind of piece (puddles with sources, or
  // falls) by the cell of its root.
  std::multimap<Cell, BaseLiquidController*> Liquids(bool falls) const {
    std::set<BaseLiquidController*> seen;
    std::multimap<Cell, BaseLiquidController*> out;
    for (const auto& [id, liquid] : shared->mapLiquidControllers) {
      if (!seen.insert(liquid).second || !liquid->transform->activeInHierarchy()) continue;
      if (liquid->shouldExpand == falls) continue;
      out.emplace(CellOf(*liquid->transform), liquid);
    }
    return out;
  }
  // Puddle and source power per cell; a cell holding two liquids fails.
  std::map<Cell, int> Powers() const {
    std::map<Cell, int> out;
    for (const auto& [cell, liquid] : Liquids(false)) {
      EXPECT_FALSE(out.count(cell)) << "two liquids in " << cell.first << "," << cell.second;
      out[cell] = liquid->Power();
    }
    return out;
  }
  BaseLiquidController* At(int x, int z) const {
    for (const auto& [cell, liquid] : Liquids(false))
      if (cell == Cell{x, z}) return liquid;
    return nullptr;
  }
  std::multiset<Cell> FallCells() const {
    std::multiset<Cell> out;
    for (const auto& [cell, liquid] : Liquids(true))
      out.insert(cell);
    return out;
  }

  engine::LogCapture log;
  engine::HeadlessHost host;
  std::unique_ptr<GameSharedData> shared;
  engine::Node* walls = nullptr;
  engine::Node* liquids = nullptr;
  engine::Node* blocks = nullptr;
  std::vector<std::unique_ptr<MapEntity>> records;
};

}  // namespace tarsel::testing_water
