/*
 * Checks what EntityGenerator does to a freshly made object: where it is seated, which node is
 * turned, and which ice layer, ring and input control it receives. Tests that need a scene go
 * through build(): a MapEntity record names a template, PrefabHelper places it under "entities",
 * and GenerateEntity returns its EntityController. The controller points back at the record and
 * the shared data, so the fixture keeps both for the length of a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/MapEntity.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;

const std::string kBiome(XConst::PREFAB_BIOME_FOREST);

// Positions and headings that went through a rotation can carry rounding error, so each component
// gets a tolerance of 1e-4.
void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << a << " vs " << b;
}

float yawOf(engine::Quat q) {
  return q.eulerAngles().y;
}

// The shared controls are only carried along by the builder, never called,
// so distinct addresses stand in for the objects the scene will provide.
char directionToken;
char rotationToken;

class EntityGeneratorTest : public ::testing::Test {
 protected:
  EntityGeneratorTest() {
    // The scene gets its resources before the first build(), since generatePrefab is handed only a
    // path and a parent node.
    scene.setService(&res);
    shared->currentBiomePath = kBiome;
    shared->directionController = reinterpret_cast<DirectionController*>(&directionToken);
    shared->rotationController = reinterpret_cast<RotationController*>(&rotationToken);
  }

  // Makes the entry's object under "entities" the way the board builder does
  // and equips it.
  EntityController* build(Type type, int x, int z, int rotation = 0, bool ice = false) {
    // Each record is a separate heap object, so the address kept in entityInfo stays valid when a
    // later build() makes the vector grow.
    auto& entry = entries.emplace_back(MapEntity::CreateInstance(type));
    entry->x = x;
    entry->z = z;
    // The rotation argument counts steps of 45 degrees: 2 stands for 90 and 3 for 135.
    entry->currentRotation = static_cast<PrefabRotations>(rotation);
    entry->hasIceLayer = ice;
    engine::Node* object = PrefabHelper::generatePrefab(entry->GetEntityTypePath(kBiome), entities);
    // EXPECT records the failure without leaving, hence the explicit null return below; callers
    // stop on it with ASSERT_NE.
    EXPECT_NE(object, nullptr) << int(type);
    if (!object) return nullptr;
    return EntityGenerator::GenerateEntity(*shared, *entry, *object, {float(x), 0, float(z)},
                                           lights);
  }

  static bool hasNoBehaviour(const EntityController& c) {
    return !c.liquidController && !c.iceController && !c.plantController && !c.starController &&
           !c.prismController && !c.woodController && !c.lensController && !c.mirrorController &&
           !c.stoneController && c.frameListenerList.empty();
  }

  engine::Resources res{engine::ResourceRoot(TARSEL_FIXTURE_DIR "/world")};
  engine::Scene scene;
  std::unique_ptr<GameSharedData> shared = GameSharedData::GetMapBuilderSharedData();
  engine::Node* entities = scene.createNode("entities");
  engine::Node* lights = scene.createNode("lights");
  std::vector<std::unique_ptr<MapEntity>> entries;
};

TEST(EntityGeneratorHeight, KeepsTheFootOfScaledModelsOnThePlatform) {
  struct Case {
    float scale;
    float offset;
  };
  // The offset is half of what the scale adds to one: 0.5 gives (0.5 - 1) / 2 = -0.25 and 2 gives
  // 0.5. The two scales that are only 0.005 off one must give 0 and not 0.0025.
  for (Case c : {Case{1, 0}, Case{0.5f, -0.25f}, Case{1.005f, 0}, Case{0.995f, 0},
                 Case{1.5f, 0.25f}, Case{2, 0.5f}})
    EXPECT_FLOAT_EQ(EntityGenerator::heightOffset(c.scale), c.offset) << c.scale;
}

// build() passes y = 0, so a height other than zero comes from the generator. The half block's
// -0.25 is what heightOffset gives for a scale of 0.5.
TEST_F(EntityGeneratorTest, SeatsTheObjectOnItsCellAtItsModelsHeight) {
  struct Case {
    Type type;
    float height;
  };
  for (Case c :
       {Case{Type::OBSIDIAN_HALF, -0.25f}, Case{Type::OBSIDIAN, 0}, Case{Type::STONE, 0}}) {
    EntityController* controller = build(c.type, 3, 1);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->node()->localPosition(), engine::Vec3(3, c.height, 1)) << int(c.type);
    EXPECT_EQ(controller->entityInfo, entries.back().get());
    EXPECT_EQ(controller->sharedData, shared.get());
  }
}

TEST_F(EntityGeneratorTest, TurnsTheFirstChildOrElseTheObject) {
  // Step 2 is 90 degrees. The mirror has children, so the turn goes to the first one, while the
  // object and its Base stay at identity.
  EntityController* mirror = build(Type::MIRROR, 0, 0, 2);
  ASSERT_NE(mirror, nullptr);
  engine::Node* object = mirror->node();
  engine::Node* model = object->findChild("MirrorModel");
  ASSERT_EQ(object->child(0), model);
  EXPECT_EQ(object->localRotation(), engine::Quat::identity());
  EXPECT_NEAR(yawOf(model->localRotation()), 90, 1e-3f);
  // A positive heading turns forward (+z) towards +x.
  expectNear(model->forward(), engine::Vec3::right());
  EXPECT_EQ(object->findChild("Base")->localRotation(), engine::Quat::identity());

  EntityController* stone = build(Type::STONE, 1, 1, 3);
  ASSERT_NE(stone, nullptr);
  EXPECT_NEAR(yawOf(stone->node()->localRotation()), 135, 1e-3f);
}

TEST_F(EntityGeneratorTest, TurnableEntitiesGetTheRotationControlAndRing) {
  for (Type type : {Type::MIRROR, Type::LENS}) {
    EntityController* c = build(type, 2, 2, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rotationController, shared->rotationController) << int(type);
    EXPECT_EQ(c->directionController, nullptr) << int(type);
    engine::Node* ring = c->node()->findChild("RotationPlatform");
    ASSERT_NE(ring, nullptr) << int(type);
    // The ring comes after the model, so the model is still what turns.
    EXPECT_EQ(ring->siblingIndex(), int(c->node()->childCount()) - 1);
  }
}

TEST_F(EntityGeneratorTest, StoneInIceGetsTheLayerAndTheMovementControlOnly) {
  EntityController* stone = build(Type::STONE, 2, 3, 2, true);
  ASSERT_NE(stone, nullptr);
  engine::Node* object = stone->node();
  engine::Node* layer = object->findChild("layerIce");
  ASSERT_NE(layer, nullptr);
  expectNear(layer->position(), {2, 0, 3});
  // Step 2 puts the same 90 degrees into the layer's local rotation as into the object's.
  EXPECT_EQ(layer->localRotation(), object->localRotation());
  EXPECT_NEAR(yawOf(layer->localRotation()), 90, 1e-3f);
  EXPECT_EQ(layer->localScale(), engine::Vec3::one());
  EXPECT_EQ(stone->directionController, shared->directionController);
  EXPECT_EQ(stone->rotationController, nullptr);
  EXPECT_EQ(object->findChild("RotationPlatform"), nullptr);
  // The ice is its one behaviour, entered under the layer's id.
  ASSERT_TRUE(stone->iceController);
  EXPECT_EQ(stone->iceController->iceLayerTransform, layer);
  // at() throws when the layer's id has no entry, so a controller that was not registered fails
  // the test too.
  EXPECT_EQ(shared->mapIceControllers.at(layer->instanceId()), stone->iceController.get());
  EXPECT_EQ(stone->frameListenerList.size(), 1u);
}

TEST_F(EntityGeneratorTest, PlantInIceGetsATallLayerCentredHalfwayUp) {
  EntityController* plant = build(Type::PLANT, 4, 1, 0, true);
  ASSERT_NE(plant, nullptr);
  engine::Node* layer = plant->node()->findChild("layerIce");
  ASSERT_NE(layer, nullptr);
  // A scale of 2 goes with heightOffset(2) = 0.5: for a model one unit tall around its centre, the
  // layer spans -0.5 to 1.5 and keeps its foot level with that of an unscaled block.
  EXPECT_EQ(layer->localScale(), engine::Vec3(1, 2, 1));
  expectNear(layer->position(), {4, 0.5f, 1});
  EXPECT_EQ(plant->directionController, shared->directionController);
  // Without ice a plant has neither the layer nor the movement control.
  EntityController* bare = build(Type::PLANT, 0, 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->node()->findChild("layerIce"), nullptr);
  EXPECT_EQ(bare->directionController, nullptr);
}

TEST_F(EntityGeneratorTest, IceBlockIsItsOwnLayerAndCanBePushed) {
  EntityController* ice = build(Type::ICE, 1, 2);
  ASSERT_NE(ice, nullptr);
  // No layer is added as a child: for this type addIceLayer returns the block's own node.
  EXPECT_EQ(ice->node()->childCount(), 0u);
  EXPECT_EQ(ice->directionController, shared->directionController);
  EXPECT_EQ(EntityGenerator::addIceLayer(*ice, {1, 0, 2}, false), ice->node());
}

}  // namespace
}  // namespace tarsel
