/*
 * Checks that a stone's `colliding` flag follows the beam: set while a lens shines on the stone,
 * cleared once the lens is turned away.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/Scripts/Entity/StoneController.h"
#include "tests/game/fire/FireFixture.h"

namespace tarsel {
namespace {

using testing_fire::FireFixture;

class StoneTest : public FireFixture {};

TEST_F(StoneTest, NotesABeamOnlyInTheStepsItTouches) {
  engine::Node* node = entities->createChild("stone");
  node->setLayer(XLayers::LAYER_STONE);
  node->addComponent<engine::BoxCollider>(engine::Vec3{0.8f, 1, 0.8f});
  EntityController& stone = Equip(EntityTypeEnum::STONE, *node, 0, 3);
  stone.stoneController = node->addComponent<StoneController>();
  stone.OnEntityInitialized();
  EntityController& lens = Lens(0, 0, 0);
  Run(1.0);
  EXPECT_TRUE(stone.stoneController->colliding);

  // The beam ran along +z from (0, 0) to the stone on (0, 3). Nothing here resets the flag, so the
  // stone itself must drop it.
  Turn(lens, 90);
  Run(1.0);
  EXPECT_EQ(BeamHeading({0, 0, 1}), nullptr);
  EXPECT_FALSE(stone.stoneController->colliding);
}

}  // namespace
}  // namespace tarsel
