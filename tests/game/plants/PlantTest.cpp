#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/collectibles/PlantFruitController.h"
#include "game/collectibles/PlantFruitGenerator.h"
#include "game/light/LightController.h"
#include "game/light/XLayers.h"
#include "tests/game/plants/PlantsFixture.h"

namespace tarsel::testing_plants {
namespace {

using Plants = PlantsFixture;

constexpr int kPlant = static_cast<int>(EntityTypeEnum::PLANT);
constexpr int kLens = static_cast<int>(EntityTypeEnum::LENS);

// Water that never flows: only its kind and power matter here.
struct StillWater : BaseLiquidController {
  using BaseLiquidController::BaseLiquidController;
  // Both hooks are empty, so spawning or despawning starts no animation. The inherited constructor
  // lets addComponent build the component straight from an EntityController.
  void OnSpawnWithAnimation() override {}
  void OnDespawnWithAnimation() override {}
};

// A beam of `kind`, registered as the live segments are, but standing still
// so only the contacts a case gives reach the plant.
engine::Node* FakeBeam(GameSharedData& shared, engine::Scene& scene, int kind) {
  engine::Node* node = scene.createNode("beam" + std::to_string(kind));
  node->setActive(false);
  node->setLayer(XLayers::LAYER_LIGHT);
  auto* light = node->addComponent<LightController>();
  light->resourceInfo.id = kind;
  // The light is registered under its node's instance id, as the water below is in
  // mapLiquidControllers. A contact only hands over a node, so that id is the link from contact to
  // controller.
  shared.AddLight(node->instanceId(), light);
  return node;
}

TEST_F(Plants, CompletesOnlyWhenEveryRequirementArrivesInOneStep) {
  // Entry marks ids from 10 up as resourceType 1 and lower ones as 0, so {1, 12} asks for light
  // kind 1 and water kind 12 together.
  Play(Level({Entry(kPlant, 2, 2, 0, 1, {1, 12})}));
  engine::Node* light1 = FakeBeam(shared(), host.scene(), 1);
  engine::Node* light2 = FakeBeam(shared(), host.scene(), 2);
  // Owns the puddle records for the whole test body, because SetInitialParameters is handed only a
  // raw pointer. Growth of the vector moves the unique_ptrs but not the records they point to.
  std::vector<std::unique_ptr<MapEntity>> records;
  auto water = [&](int kind, int power) {
    engine::Node* node = host.scene().createNode("water");
    node->setActive(false);
    node->setLayer(XLayers::LAYER_WATER);
    records.push_back(MapEntity::CreateInstance(EntityTypeEnum::WATER_PUDDLE));
    records.back()->resource = MapEntityResource::CreateInstance(kind);
    auto* entity = node->addComponent<EntityController>();
    entity->SetInitialParameters(&shared(), records.back().get());
    auto* liquid = node->addComponent<StillWater>(*entity);
    // Power is set by hand. It is the only difference between water12 with 3 and dying12 with 0,
    // so the "dying water" case fails to grow because of power alone.
    liquid->liquidFlowHelper->selfPower = power;
    shared().mapLiquidControllers[node->instanceId()] = liquid;
    return node;
  };
  engine::Node* water12 = water(12, 3);
  engine::Node* dying12 = water(12, 0);
  engine::Node* water13 = water(13, 3);

  struct Case {
    const char* name;
    std::vector<std::vector<engine::Node*>> steps;  // contacts of each physics step
    bool grows;
  };
  const std::vector<Case> cases = {
      {"both in one step", {{light1, water12}}, true},
      {"light, then water a step later", {{light1}, {water12}}, false},
      {"water, then light a step later", {{water12}, {light1}}, false},
      {"dying water", {{light1, dying12}}, false},
      {"wrong light kind", {{light2, water12}}, false},
      {"wrong water kind", {{light1, water13}}, false},
  };
  PlantController& plant = Plant(0);
  for (const Case& c : cases) {
    // One plant serves all the cases, and the first leaves it growing. Without this reset the
    // later cases would start from that state and say nothing about their own contacts.
    plant.currentState = BasePlantController::STATE_IDLE;
    for (const auto& contacts : c.steps) {
      // Each pass keeps the order of one physics step: fixed update, then contacts, then late
      // update. In the split cases light 1 and water 12 fall into different passes, and the
      // expected result is that the first does not carry over to the second.
      plant.onFixedUpdate();
      for (engine::Node* other : contacts)
        plant.onCollisionStay(other);
      plant.onLateUpdate();
    }
    EXPECT_EQ(plant.currentState == BasePlantController::STATE_GROWING, c.grows) << c.name;
  }
}

TEST_F(Plants, GrowingPlantFinishesAfterItsBeamIsTakenAway) {
  // The light source on (0, 2) shines along +x onto the plant on (3, 2).
  Play(Level({Entry(kLens, 0, 2, 2, 0, {}, 0), Entry(kPlant, 3, 2, 0, 2, {0})}));
  PlantController& plant = Plant(0);
  ASSERT_TRUE(
      RunUntil([&] { return plant.currentState == BasePlantController::STATE_GROWING; }, 3));
  // A plant counts as complete from the moment it starts growing, well before STATE_FINISHED. That
  // is why losing the beam afterwards must not undo it.
  EXPECT_TRUE(PlantController::AreAllPlantsComplete(shared()));
  EXPECT_TRUE(plant.tGrowVfx && plant.tGrowVfx->activeSelf());
  EntityController* lens = EntityAt(0, 2);
  ASSERT_NE(lens, nullptr);
  // The source is switched off before the beams are killed, so it cannot replace them during the
  // half second that follows.
  lens->node()->setActive(false);
  // The loop walks a copy of the map. Dying lights are expected to leave the shared map, and
  // erasing an entry from a map during a range-for over it would invalidate the iterator in use.
  for (const auto& [id, light] : std::map(shared().mapLightControllers))
    light->Die();
  host.advanceSeconds(0.5);
  EXPECT_TRUE(shared().mapLightControllers.empty());
  EXPECT_TRUE(plant.IsComplete());
  ASSERT_TRUE(
      RunUntil([&] { return plant.currentState == BasePlantController::STATE_FINISHED; }, 2.5));
  ASSERT_TRUE(RunUntil(
      [&] {
        return plant.plantFruitGenerator->currentState == PlantFruitGenerator::STATE_FINISHED;
      },
      1));
  // Both fruit came out and were sent to the counter.
  int flying = 0;
  // Each comparison adds 0 or 1. Two states are accepted because the fruit need not be at the same
  // stage when the generator finishes.
  for (const auto& [id, fruit] : plant.plantFruitGenerator->fruitControllerMap)
    flying += fruit->currentState == PlantFruitController::STATE_COLLECTION ||
              fruit->currentState == PlantFruitController::STATE_IDLE;
  EXPECT_EQ(flying, 2);
  EXPECT_TRUE(shared().fruitControllers.empty());
}

TEST_F(Plants, EachGatheringTakesEveryFruitOutSoFar) {
  Play(Level({Entry(kPlant, 1, 1, 0, 2, {0}), Entry(kPlant, 3, 3, 0, 3, {1})}));
  Plant(0).OnReceiveAllResources();
  Plant(1).OnReceiveAllResources();
  auto collecting = [this] {
    int n = 0;
    for (PlantController* plant : shared().plantControllers)
      for (const auto& [id, fruit] : plant->plantFruitGenerator->fruitControllerMap)
        n += fruit->currentState == PlantFruitController::STATE_COLLECTION;
    return n;
  };
  // The first plant's pool runs dry first: its gathering takes its own two
  // and the two the second plant has thrown out by then.
  ASSERT_TRUE(RunUntil(
      [&] {
        return Plant(0).plantFruitGenerator->currentState == PlantFruitGenerator::STATE_FINISHED;
      },
      4));
  EXPECT_EQ(collecting(), 4);
  EXPECT_EQ(shared().fruitControllers.size(), 1u);
  // Fruit on their way to the counter draw over the HUD; the one still waiting does not.
  for (PlantController* plant : shared().plantControllers)
    for (const auto& [id, fruit] : plant->plantFruitGenerator->fruitControllerMap) {
      const bool flying = fruit->currentState == PlantFruitController::STATE_COLLECTION;
      auto meshes = fruit->node()->getComponentsInChildren<engine::MeshRenderer>(true);
      ASSERT_FALSE(meshes.empty());
      for (const engine::MeshRenderer* mesh : meshes)
        EXPECT_EQ(mesh->overInterface, flying) << "fruit " << id;
    }
  ASSERT_TRUE(RunUntil(
      [&] {
        return Plant(1).plantFruitGenerator->currentState == PlantFruitGenerator::STATE_FINISHED;
      },
      1));
  EXPECT_EQ(collecting(), 5);
  EXPECT_TRUE(shared().fruitControllers.empty());
  EXPECT_EQ(shared().fruitsLeft, 5);
  ASSERT_TRUE(RunUntil([&] { return shared().fruitsLeft == 0; }, 4));
  EXPECT_EQ(hud->fruitCountText, "5");
  EXPECT_EQ(hud->fruitCountMaxText, "/5");
}

TEST_F(Plants, LevelIsWonWhenTheLastFruitArrives) {
  // Two plants; only the first is lit, so its fruit alone must not win.
  Play(Level({Entry(kLens, 0, 2, 2, 0, {}, 0), Entry(kPlant, 3, 2, 0, 2, {0}),
              Entry(kPlant, 1, 4, 0, 1, {3})}));
  EXPECT_EQ(hud->fruitCountMaxText, "/3");
  // The lit plant's two fruit arrive and take the count from 3 to 1. The eight seconds after that
  // give a dialog opened too early time to show itself.
  ASSERT_TRUE(RunUntil([&] { return shared().fruitsLeft == 1; }, 10));
  host.advanceSeconds(8);
  EXPECT_TRUE(controller->openedDialogs.empty());
  EXPECT_FALSE(PlantController::AreAllPlantsComplete(shared())) << "one plant still waits";

  Plant(1).OnReceiveAllResources();
  ASSERT_TRUE(RunUntil([&] { return shared().fruitsLeft == 0; }, 10));
  // The dialog gets its own wait, since it need not open in the frame in which the last fruit
  // arrives.
  ASSERT_TRUE(RunUntil([&] { return !controller->openedDialogs.empty(); }, 12));
  OpenedDialog expected;
  expected.kind = OpenedDialog::Kind::LevelSuccess;
  expected.totalFruits = 3;
  expected.collectedFruits = 3;
  expected.totalStars = 3;
  expected.collectedStars = 3;  // no star on the board: three bonus moves
  EXPECT_EQ(controller->openedDialogs.back(), expected);
  EXPECT_EQ(shared().animatingObjectCount, 0);
}

TEST_F(Plants, TallTreesStayOutOfIceInTheForestOnly) {
  struct Case {
    const char* name;
    int biomeType;
    bool tallAllowed;
  };
  for (const Case& c : {Case{"forest", 1, false}, Case{"desert", 2, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> entries;
    // Fills 5 columns by 4 rows, which gives 20 iced plants with no light to start them.
    for (int x = 0; x < 5; ++x)
      for (int z = 0; z < 4; ++z)
        entries.push_back(InIce(Entry(kPlant, x, z, 0, 0, {0})));
    // The 5 repeats the default move count and is passed only to reach the biomeType parameter
    // behind it.
    Play(Level(entries, 5, c.biomeType));
    int tall = 0;
    for (PlantController* plant : shared().plantControllers) {
      engine::Node* tree = plant->ActiveTree();
      ASSERT_NE(tree, nullptr);
      const int count = static_cast<int>(tree->parent()->childCount());
      // Tall trees are the last children of their parent. With 6 children and a constant of 2, for
      // example, sibling indexes 4 and 5 would count as tall.
      tall += tree->siblingIndex() >= count - PlantController::NON_FIT_TREE_FOR_ICE_SIZE;
    }
    // The desert case needs only one tall tree among 20 plants, while in the forest a single one
    // is a failure.
    if (c.tallAllowed)
      EXPECT_GT(tall, 0) << "20 plants and never a tall tree";
    else
      EXPECT_EQ(tall, 0);
  }
}

}  // namespace
}  // namespace tarsel::testing_plants
