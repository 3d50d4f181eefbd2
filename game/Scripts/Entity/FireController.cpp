/*
 * Runs the burning of a block as a timed state machine, from ignition to removal. OnFireStart
 * shows the effect, stamps the shader, takes touch input and selection away from the player and
 * raises the shared animation count. OnUpdate counts each state down and, after the last one,
 * gives these back and destroys the node. The two meet in currentState and currentStateTimeLeft,
 * so a fire only advances while OnUpdate keeps being called.
 */
#include "game/Scripts/Entity/FireController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/SfxHelper.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

FireController::FireController(engine::Node* entity, engine::Node* tWoodVfx, GameSharedData* shared,
                               EntityController* controller)
    : fireTransform(tWoodVfx), transform(entity), sharedData(shared), entityController(controller) {
  // The raw pointer is used only while this weak reference is alive. A null shared leaves it
  // empty, which Shared() reads as expired.
  if (shared) sharedLifetime_ = shared->lifetime();
  if (!entity) return;
  // The burn shader sits on the meshes of the model, the first child's children.
  if (entity->childCount() > 0) {
    engine::Node* model = entity->child(0);
    for (size_t i = 0; i < model->childCount(); ++i)
      materials.push_back(MaterialParameters::Of(*model->child(i)));
  }
  colliders = entity->getComponentsInChildren<engine::Collider>(true);
}

void FireController::OnFireStart(engine::Node* /*objectToBeAnimated*/) {
  if (currentState == STATE_BURNING || currentState == STATE_BURNING_OFF) return;
  if (fireTransform) fireTransform->setActive(true);
  if (transform) {
    const auto* clock = transform->scene().service<engine::Clock>();
    const float now = clock ? static_cast<float>(clock->time()) : 0.0f;
    // Each mesh gets the same moment, so the whole model burns in step.
    for (MaterialParameters* material : materials)
      material->SetFloat(SHADER_START_TIME, now);
  }
  currentStateTimeLeft = TIME_BURNING;
  currentState = STATE_BURNING;
  GameSharedData* shared = Shared();
  if (shared) shared->IncreaseAnimationCount();
  if (entityController) entityController->isEntitySelectable = false;
  if (shared && shared->sfxHelper && !disableFx) shared->sfxHelper->PlayWoodBurn();
  if (shared) {
    if (shared->directionController) shared->directionController->ResetSelection();
    if (shared->rotationController) shared->rotationController->ResetSelection();
  }
  SetTouchEnabled(false);
}

void FireController::OnUpdate() {
  if (currentState == STATE_GONE || !transform) return;
  const auto* clock = transform->scene().service<engine::Clock>();
  // Without a clock the delta is 0 and the current state simply holds.
  currentStateTimeLeft -= clock ? clock->deltaTime() : 0.0f;
  // One call passes at most one state, and the next time is assigned, not added, so overshoot is
  // dropped: 0.1 s left and a 0.25 s frame give -0.15, yet burning off still gets its full 0.5 s.
  if (currentStateTimeLeft >= 0) return;
  switch (currentState) {
    case STATE_BURNING:
      currentState = STATE_BURNING_OFF;
      currentStateTimeLeft = TIME_BURNING_OFF;
      break;
    case STATE_BURNING_OFF:
      // Reached about 4.5 s after ignition (4 + 0.5); the block then stays visible for another
      // second without blocking anything.
      DisableColliders();
      currentState = STATE_DIE_PARTICLES;
      currentStateTimeLeft = TIME_DIE_PARTICLES;
      break;
    case STATE_DIE_PARTICLES: {
      // From here OnUpdate returns at its first line, so the count is not lowered again before the
      // node is gone.
      currentState = STATE_GONE;
      if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
      if (entityController) entityController->isEntitySelectable = true;
      SetTouchEnabled(true);
      // Deferred to the end of the frame, so this call finishes first.
      transform->scene().destroy(transform);
      break;
    }
    default:
      break;
  }
}

void FireController::DisableColliders() {
  for (engine::Collider* collider : colliders)
    collider->setEnabled(false);
}

GameSharedData* FireController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void FireController::SetTouchEnabled(bool enabled) const {
  GameSharedData* shared = Shared();
  if (shared && shared->gameController) shared->gameController->SetTouchEnabled(enabled);
}

}  // namespace tarsel
