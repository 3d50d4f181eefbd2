#include "game/level/EntityGenerator.h"

#include <cmath>
#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/Scripts/Entity/MirrorController.h"
#include "game/Scripts/Entity/PrismController.h"
#include "game/Scripts/Entity/WoodController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/StarController.h"
#include "game/kit/XConst.h"
#include "game/level/MapEntity.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {

// Gives the centre height that keeps the base of a one-unit block in place when it is scaled.
// Scale 2 gives 0.5, so the base stays at 0.5 - 1 = -0.5; scale 0.5 gives -0.25, with the base
// again at -0.5. Scales within 0.01 of 1 count as unscaled and give exactly 0.
float EntityGenerator::heightOffset(float heightScale) {
  return std::fabs(heightScale - 1.0f) >= 0.01f ? (heightScale - 1.0f) * 0.5f : 0.0f;
}

// The node must already have its final scale, because the height is worked out from it here and
// not updated later in this function.
EntityController* EntityGenerator::GenerateEntity(GameSharedData& sharedData, MapEntity& entityInfo,
                                                  engine::Node& entity,
                                                  engine::Vec3 targetCoordinates,
                                                  engine::Node* lights) {
  const float offset = heightOffset(entity.localScale().y);
  // Models with a child turn only that child, so the object's own frame (and
  // what hangs from it, like the rotation ring) stays square to the board.
  engine::Node* turningPart = entity.childCount() > 0 ? entity.child(0) : &entity;
  // This replaces the part's local rotation rather than adding to it, so any turn already set on
  // that part is lost.
  turningPart->setLocalRotation(engine::Quat::euler(0, entityInfo.GetRotationAngle(), 0));
  // The y of targetCoordinates is ignored; only the scale decides the height.
  entity.setLocalPosition({targetCoordinates.x, offset, targetCoordinates.z});

  auto* controller = entity.addComponent<EntityController>();
  controller->SetInitialParameters(&sharedData, &entityInfo);
  InitializeEntity(*controller, entityInfo, targetCoordinates, lights);
  return controller;
}

void EntityGenerator::InitializeEntity(EntityController& entityController, MapEntity& entityInfo,
                                       engine::Vec3 targetCoordinates, engine::Node* lights) {
  // The two ice cases differ in what melts: here a separate layer is created over the entity,
  // while for the ICE type below the entity's own node serves as the ice.
  if (entityInfo.hasIceLayer) addIceLayer(entityController, targetCoordinates, true);
  if (entityInfo.IsEntityType(EntityTypeEnum::ICE))
    addIceLayer(entityController, targetCoordinates, false);
  // An ice layer is enough to get the move control, even when CanBeMoved says no.
  if (entityInfo.CanBeMoved() || entityInfo.hasIceLayer) AddDirectionController(entityController);
  if (entityInfo.CanBeRotated()) {
    // addRotationController takes the play state by reference, so null has to be caught here;
    // AddDirectionController does its own check.
    if (GameSharedData* shared = entityController.sharedData)
      addRotationController(*shared, entityController);
    else
      VantorUtils::LogError("EntityGenerator: no play state for the rotation control");
  }

  // The behaviour of each type; types without a case have only their
  // controller.
  switch (entityInfo.entityType) {
    case EntityTypeEnum::STAR:
    case EntityTypeEnum::GAP_STAR:
      entityController.starController = StarController::Create(entityController);
      break;
    case EntityTypeEnum::PLANT:
      entityController.plantController = PlantController::Create(entityController);
      break;
    case EntityTypeEnum::LENS:
      // LensController takes the resource by reference, so an entry without one gets no lens and
      // leaves only a log line. The lights node is passed on unchecked.
      if (entityInfo.resource) {
        entityController.lensController = entityController.node()->addComponent<LensController>(
            entityController, *entityInfo.resource, lights);
      } else {
        VantorUtils::LogError("EntityGenerator: the light source at (" +
                              std::to_string(entityInfo.x) + ", " + std::to_string(entityInfo.z) +
                              ") has no resource, so it emits nothing");
      }
      break;
    case EntityTypeEnum::MIRROR:
      entityController.mirrorController =
          entityController.node()->addComponent<MirrorController>(entityController);
      break;
    case EntityTypeEnum::PRISM: {
      // The prism is looked up by name below the entity's node, at whatever depth the template
      // holds it.
      engine::Node* prism = entityController.node()->findDescendant(PrismController::GO_PRISM);
      if (prism && entityController.sharedData) {
        entityController.prismController = entityController.node()->addComponent<PrismController>(
            entityController, *entityController.sharedData, *prism);
      } else {
        VantorUtils::LogError("EntityGenerator: the prism at (" + std::to_string(entityInfo.x) +
                              ", " + std::to_string(entityInfo.z) +
                              ") has no \"Prism\" object, so it splits nothing");
      }
      break;
    }
    case EntityTypeEnum::WOOD:
      entityController.woodController =
          entityController.node()->addComponent<WoodController>(entityController);
      break;
    case EntityTypeEnum::WATER_SOURCE:
    case EntityTypeEnum::WATER_PUDDLE:
    case EntityTypeEnum::WATER_FALL:
      // The liquid kind follows the entry's type.
      BaseLiquidController::AttachLiquidController(entityController);
      break;
    default:
      // NONE, GAP, OBSIDIAN, OBSIDIAN_HALF, STONE, ICE, FIRE and unknown
      // types have no behaviour of their own.
      break;
  }

  // Runs after the switch so that the controller pointers set above are already in place when the
  // entity reacts.
  entityController.OnEntityInitialized();
}

// Returns the node that acts as ice: the new layer, or the entity itself when instantiate is
// false. If the layer template cannot be created it returns null and adds no IceController, so the
// entity carries on without ice.
engine::Node* EntityGenerator::addIceLayer(EntityController& entityController,
                                           engine::Vec3 targetCoordinates, bool instantiate) {
  engine::Node* entity = entityController.node();
  engine::Node* ice = entity;
  if (instantiate) {
    ice = PrefabHelper::generatePrefab(XConst::PREFAB_LAYER_ICE, entity);
    if (!ice) return nullptr;
    const bool plant = entityController.entityInfo &&
                       entityController.entityInfo->IsEntityType(EntityTypeEnum::PLANT);
    // A plant is twice as tall as a block, so its layer is too, centred on it.
    if (plant) ice->setLocalScale({1, 2, 1});
    // The 0.5 for a plant matches heightOffset(2) = 0.5, so the doubled layer stands on the same
    // base as a normal one centred at 0.
    ice->setPosition({targetCoordinates.x, plant ? 0.5f : 0.0f, targetCoordinates.z});
    ice->setLocalRotation(entity->localRotation());
  }
  // The component sits on the entity in both cases; only the node it is given as ice differs.
  entityController.iceController = entity->addComponent<IceController>(entityController, *ice);
  return ice;
}

// Entities share the one direction controller of the play state, so this copies a pointer and
// creates nothing. Without a play state the pointer is left as it was.
void EntityGenerator::AddDirectionController(EntityController& entityController) {
  if (entityController.sharedData)
    entityController.directionController = entityController.sharedData->directionController;
}

// The rotation controller is shared too, but each entity gets its own platform as a child node.
// The path is joined without a separator, so currentBiomePath must end in a slash: ".../forest/"
// gives ".../forest/RotationPlatform". The created node is not checked, so the controller stays
// set even if the platform is missing.
void EntityGenerator::addRotationController(GameSharedData& sharedData,
                                            EntityController& entityController) {
  entityController.rotationController = sharedData.rotationController;
  PrefabHelper::generatePrefab(
      sharedData.currentBiomePath + std::string(XConst::PREFAB_ROTATION_PLATFORM),
      entityController.node());
}

}  // namespace tarsel
