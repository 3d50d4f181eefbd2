#include "game/Scripts/Entity/EntityController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/Entity/WoodController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/effects/GameEasterEggHelper.h"
#include "game/kit/SfxHelper.h"
#include "game/level/MapEntity.h"

namespace tarsel {
namespace {

// A cell coordinate from a float, truncated toward zero; values that are not
// numbers or lie outside the integer range keep the old cell.
void storeCell(int32_t& cell, float value) {
  if (!std::isfinite(value)) return;
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated < std::numeric_limits<int32_t>::min() ||
      truncated > std::numeric_limits<int32_t>::max())
    return;
  cell = static_cast<int32_t>(truncated);
}

}  // namespace

void EntityController::SetInitialParameters(GameSharedData* shared, MapEntity* info) {
  sharedData = shared;
  entityInfo = info;
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  if (!info) {
    engine::Log::error("EntityController: no level record for \"" + node()->name() + "\"");
    return;
  }
  if (info->resource && shared) {
    MapEntityResource& resource = *info->resource;
    const auto known = shared->mapResourceInfos.find(resource.id);
    resource.resourceIndicator = known == shared->mapResourceInfos.end() ? nullptr : known->second;
    if (engine::Node* indicator = shared->GetResourceIndicatorNode(resource.id)) {
      indicator->setActive(true);
    } else {
      engine::Log::error("EntityController: no resource indicator for resource id " +
                         std::to_string(resource.id) + " of the entity at (" +
                         std::to_string(info->x) + ", " + std::to_string(info->z) +
                         "); light kinds are 0-4 and water kinds 10-19");
    }
  }
  canBeMovedByPlayer = info->CanBeMovedByPlayer();
  canBeRotated = info->CanBeRotated();
  sfxKeyMove = info->IsEntityType(EntityTypeEnum::WOOD) ? SFX_KEY_WOOD_MOVE : SFX_KEY_STONE_MOVE;
  sfxKeyRotate = SFX_KEY_OBJECT_ROTATE;
}

void EntityController::OnEntityInitialized() {
  frameListenerList.clear();
  // The ice is entered in the play state's ice registry under its layer
  // object's id and given the play state before it is appended.
  if (iceController) iceController->Register(Shared());
  auto append = [this](const auto& slot) { frameListenerList.add(slot.listener()); };
  append(iceController);
  append(liquidController);
  append(plantController);
  append(starController);
  append(prismController);
  append(woodController);
  append(lensController);
  if (lensController.listener()) rotationReceiver = lensController.receiver();
  append(mirrorController);
  if (mirrorController.listener()) rotationReceiver = mirrorController.receiver();
  append(stoneController);
  HookUpSelection();
}

void EntityController::HookUpSelection() {
  selectable = node()->getComponent<engine::Selectable>();
  if (!selectable) {
    // Taps are picked by ray casts, so an entity without a collider gets a
    // box the size of its cell before it can be selected.
    if (!node()->getComponent<engine::Collider>()) node()->addComponent<engine::BoxCollider>();
    selectable = node()->addComponent<engine::Selectable>();
  }
  // Fresh events: handlers of an earlier set-up (a template's or a reused
  // object's) must not fire any more.
  selectable->onSelect.removeAll();
  selectable->onDeselect.removeAll();
  selectHandler_ = selectable->onSelect.add([this] { ShowDirectionOrRotation(); });
  deselectHandler_ = selectable->onDeselect.add([this] { HideDirectionAndRotations(); });
}

void EntityController::ShowDirectionOrRotation() {
  if (!Shared() || !entityInfo) return;
  // The easter egg's beam-up of a flagged entity, when nothing animates; the
  // tap goes on in any case.
  if (GameSharedData* shared = Shared();
      entityInfo->isAlienEasterEgg && !shared->IsAnyObjectAnimating() && shared->easterEggHelper)
    shared->easterEggHelper->TriggerFlyingSaucer(this);
  if (directionController && canBeMovedByPlayer) {
    ShowDirections();
    return;
  }
  if (rotationController && canBeRotated) {
    ShowRotations();
    return;
  }
  ClearSelection();
  // Water takes taps silently; everything else says no.
  if (entityInfo->IsWater()) return;
  PlayRefusalMarker();
  if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
    shared->sfxHelper->PlayFailTune();
}

void EntityController::BeamUp() {
  // Only a wooden block can be beamed up: it burns away in the beam.
  if (!woodController) {
    engine::Log::error("EntityController: the easter egg's beam-up needs a wooden block");
    return;
  }
  woodController->StartBurning(true);
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) return;
  engine::Node& n = *node();
  tweens->localHeight(n, BEAM_UP_HEIGHT, DURATION_BEAM_UP);
  tweens->scale(n, {BEAM_UP_SCALE, BEAM_UP_SCALE, BEAM_UP_SCALE}, DURATION_BEAM_UP);
  tweens->rotateBy(n, n.up(), BEAM_UP_TURN, DURATION_BEAM_UP);
}

void EntityController::ShowDirections() {
  HideDirectionAndRotations();
  if (IsSelectionAvailable() && directionController) {
    if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
      shared->sfxHelper->PlayObjectSelect();
    directionController->ShowDirections(node(), sfxKeyMove);
    return;
  }
  ClearSelection();
  // Out of moves: the counter pulses to say why nothing happened.
  if (GameSharedData* shared = Shared(); shared && shared->gameUiHelper)
    shared->gameUiHelper->RestartMovesPulse();
}

void EntityController::ShowRotations() {
  HideDirectionAndRotations();
  if (IsSelectionAvailable() && rotationController) {
    if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
      shared->sfxHelper->PlayObjectSelect();
    // Only the first child turns (the builder turned the same part), so what hangs
    // from the entity itself, like its rotation ring, stays square.
    engine::Node* turningPart = node()->childCount() > 0 ? node()->child(0) : node();
    rotationController->ShowRotations(turningPart, rotationReceiver, sfxKeyRotate);
    return;
  }
  ClearSelection();
}

void EntityController::HideDirectionAndRotations() {
  if (!directionController && !rotationController) return;
  GameSharedData* shared = Shared();
  if (!shared) return;
  if (shared->previousSelection && shared->previousSelection != selectable) {
    engine::Selectable* previous = shared->previousSelection;
    shared->previousSelection = nullptr;
    previous->deselect();
  }
  shared->previousSelection = selectable;
  if (rotationController) {
    rotationController->HideRotations();
  } else {
    directionController->HideDirections();
  }
}

bool EntityController::IsSelectionAvailable() const {
  const GameSharedData* shared = Shared();
  return isEntitySelectable && shared && shared->GetTotalMovesLeft() > 0;
}

void EntityController::SetHasIceLayer(bool hasIceLayer) {
  if (entityInfo) entityInfo->SetHasIceLayer(hasIceLayer);
  if (hasIceLayer) return;
  // The layer has melted: the ice behaviour leaves the registry and the list.
  if (GameSharedData* shared = Shared(); shared && iceController) {
    std::erase_if(shared->mapIceControllers,
                  [this](const auto& entry) { return entry.second == iceController.get(); });
  }
  frameListenerList.remove(iceController.listener());
  iceController.reset();
  // A light source in ice emits nothing; its beam starts now.
  if (lensController) lensController->CreateLight();
}

bool EntityController::HasIceLayer() const {
  // Ice that is melting already counts as gone.
  if (iceController) return !iceController->IsGone();
  return iceController.listener() != nullptr;
}

void EntityController::UpdatePosition(float x, float z) {
  if (!entityInfo) return;
  storeCell(entityInfo->x, x);
  storeCell(entityInfo->z, z);
}

void EntityController::Reset(MapEntity* info) {
  entityInfo = info;
  if (lensController && info) lensController->ResetEntity(*info);
}

void EntityController::onStart() {
  frameListenerList.forEach([](FrameListener& l) { l.onStart(); });
}

void EntityController::onUpdate() {
  frameListenerList.forEach([](FrameListener& l) { l.onUpdate(); });
}

void EntityController::onFixedUpdate() {
  frameListenerList.forEach([](FrameListener& l) { l.onFixedUpdate(); });
}

void EntityController::onLateUpdate() {
  frameListenerList.forEach([](FrameListener& l) { l.onLateUpdate(); });
}

void EntityController::onContactBegin(const engine::Contact& contact) {
  frameListenerList.forEach([&](FrameListener& l) { l.onCollisionEnter(contact.other); });
}

void EntityController::onContactStay(const engine::Contact& contact) {
  frameListenerList.forEach([&](FrameListener& l) { l.onCollisionStay(contact.other); });
}

void EntityController::onContactEnd(const engine::Contact& contact) {
  frameListenerList.forEach([&](FrameListener& l) { l.onCollisionExit(contact.other); });
}

void EntityController::onDestroy() {
  selectHandler_.remove();
  deselectHandler_.remove();
  if (GameSharedData* shared = Shared()) {
    if (selectable && shared->previousSelection == selectable) shared->previousSelection = nullptr;
    std::erase(shared->entityList, this);
  }
}

GameSharedData* EntityController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void EntityController::ClearSelection() {
  if (auto* selection = scene().service<engine::SelectionSystem>()) {
    selection->deselectAll();
  } else if (selectable) {
    selectable->deselect();
  }
}

void EntityController::PlayRefusalMarker() {
  GameSharedData* shared = Shared();
  engine::Node* marker =
      shared && shared->gameController ? shared->gameController->tVfxNonSelectable : nullptr;
  if (!marker) return;
  // Off and on again restarts its effect.
  marker->setActive(false);
  marker->setPosition(node()->position());
  marker->setActive(true);
}

}  // namespace tarsel
