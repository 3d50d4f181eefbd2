#include "game/Scripts/Entity/LensController.h"

#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

LensController::LensController(EntityController& controller, const MapEntityResource& resource,
                               engine::Node* lights)
    : resourceInfo(resource),
      entityController(&controller),
      tLights(lights),
      sharedData(controller.sharedData),
      lightPrefabPath(XConst::PREFAB_ENTITY_LIGHT) {
  if (sharedData) sharedLifetime_ = sharedData->lifetime();
}

LensController::~LensController() = default;

void LensController::onAttach() {
  engine::Node& entity = *node();
  transform = entity.childCount() > 0 ? entity.child(0) : &entity;
  // The registry is keyed by the turning part, not by the entity. The id is stored so that
  // onDestroy can find the entry without touching that node.
  registryKey_ = transform->instanceId();
  if (GameSharedData* shared = Shared()) shared->mapLensControllers[registryKey_] = this;

  TintGlow();
  CreateLight();

  // The board hangs on the turning part, so it follows its position. Without a board the source
  // works as usual, and transformBoard stays null.
  if (ResourceBoardController* board = ResourceBoardController::Create(transform)) {
    resourceBoardController = board;
    transformBoard = board->node();
    transformBoard->setPosition(transformBoard->position() + engine::Vec3::up() * BOARD_HEIGHT);
    board->Initialize(Shared(), 1);
    // The source's own kind, shown without a frame.
    board->AddResource(resourceInfo, true);
  }
}

void LensController::onDestroy() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  const auto it = shared->mapLensControllers.find(registryKey_);
  // The entry is removed only if it still points here, so a source registered later under the same
  // id keeps its place.
  if (it != shared->mapLensControllers.end() && it->second == this)
    shared->mapLensControllers.erase(it);
}

GameSharedData* LensController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

// Looks for the kind's colour in the record first and then in the shared table by id. If neither
// has it, the authored colours stay.
void LensController::TintGlow() {
  engine::Node* glow = node()->findDescendant(GO_LENS_GLOW);
  if (!glow) return;
  const ResourceIndicator* indicator = resourceInfo.resourceIndicator;
  if (GameSharedData* shared = Shared(); !indicator && shared) {
    const auto it = shared->mapResourceInfos.find(resourceInfo.id);
    if (it != shared->mapResourceInfos.end()) indicator = it->second;
  }
  if (!indicator) return;
  const engine::Color kind = indicator->color;
  const float m = LightController::COLOR_MULTIPLIER;
  // The colour replaces each glow's authored one, so each keeps its own
  // opacity: the flare stays a faint disc around the glass.
  for (engine::MeshRenderer* mesh : glow->getComponentsInChildren<engine::MeshRenderer>(true)) {
    // Meshes with other shaders keep their own look.
    if (mesh->shader != engine::ShaderKind::Glow && mesh->shader != engine::ShaderKind::Beam)
      continue;
    // Only the colour channels are multiplied. A mesh with opacity 0.2 keeps 0.2, however bright
    // its kind is.
    MaterialParameters::Of(*mesh->node())
        ->SetColor(LightController::SHADER_COLOR,
                   {kind.r * m, kind.g * m, kind.b * m, mesh->color.a});
  }
  for (engine::ParticleSystem* particles :
       glow->getComponentsInChildren<engine::ParticleSystem>(true)) {
    engine::ParticleSettings settings = particles->settings();
    settings.startColor = kind.withAlpha(settings.startColor.a);
    settings.endColor = kind.withAlpha(settings.endColor.a);
    // The settings were changed in a local copy, so they have no effect until they are handed
    // back.
    particles->setSettings(settings);
  }
}

bool LensController::IsInIce() const {
  const EntityController& c = *entityController;
  // The level record counts too: an ice layer whose template did not load
  // leaves no ice behaviour, yet the lens stays frozen.
  return static_cast<bool>(c.iceController) || c.iceController.listener() != nullptr ||
         (c.entityInfo && c.entityInfo->hasIceLayer);
}

void LensController::CreateLight() {
  if (IsInIce()) return;
  GameSharedData* shared = Shared();
  if (!shared || !transform) return;
  if (!tLights) {
    VantorUtils::LogError("LensController: no \"lights\" object to hold the beam of \"" +
                          node()->name() + "\"");
    return;
  }
  LightController* light = LightController::Instantiate(lightPrefabPath, tLights);
  if (!light) return;
  engine::Node& beam = *light->node();
  beam.setPositionAndRotation(transform->position(), transform->rotation());
  beam.setName("LightSource");
  light->Setup(*shared, resourceInfo, lightPrefabPath);
  // The base fills the cell to stop other beams; its own beam starts inside it.
  if (const engine::Node* base = node()->findDescendant(GO_LENS_BASE))
    light->SetSourceInstanceId(base->instanceId());
  lightNodeId_ = beam.instanceId();
}

// Looks the beam up afresh on each call, because a stored pointer could outlive its node. An id of
// 0 means that no beam is remembered.
LightController* LensController::GetLight() const {
  if (!lightNodeId_ || !node()) return nullptr;
  engine::Node* beam = scene().findById(lightNodeId_);
  return beam ? beam->getComponent<LightController>() : nullptr;
}

void LensController::DestroyLight() {
  if (LightController* light = GetLight()) light->Die();
  // Cleared at once, so GetLight stops returning the beam even while it is still retracting.
  lightNodeId_ = 0;
}

void LensController::StartRotation() {
  // The old beam retracts and takes its reflections with it; nothing shines
  // during the turn.
  DestroyLight();
}

void LensController::FinishRotation() {
  CreateLight();
}

float LensController::GetRotation() const {
  if (!transform) return 0;
  const engine::Node& part = transform->childCount() > 0 ? *transform->child(0) : *transform;
  return part.localEulerAngles().y;
}

// The turn has to sit between the two calls: a beam made before it would keep the old heading.
void LensController::ResetEntity(const MapEntity& entityInfo) {
  StartRotation();
  if (transform)
    transform->setRotation(
        engine::Quat::axisAngle(engine::Vec3::up(), entityInfo.GetRotationAngle()));
  FinishRotation();
}

void LensController::onLateUpdate() {
  GameSharedData* shared = Shared();
  if (!transformBoard || !shared || !shared->mainCamera) return;
  // Parallel to the screen, whichever way the camera looks.
  transformBoard->setRotation(shared->mainCamera->rotation());
}

}  // namespace tarsel
