#include "game/Scripts/Entity/IceController.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/_SurroundingChecker/ProximityController.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/LiquidFlowHelper.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

// The bound is inclusive: a difference of exactly the tolerance still counts as near.
bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

}  // namespace

// The shared data taken here is provisional; Register replaces it together with its lifetime.
IceController::IceController(EntityController& controller, engine::Node& ice)
    : sharedData(controller.sharedData),
      iceLayerTransform(&ice),
      entityController(&controller),
      proximityController(std::make_unique<ProximityController>(true)) {
  if (sharedData) sharedLifetime_ = sharedData->lifetime();
}

IceController::~IceController() = default;

// Puts both counters at their maximum and silences the encased entity. The collider list is kept
// because MeltImmediately needs it to undo this.
void IceController::onAttach() {
  pushResistanceLeft = PUSH_RESISTANCE_MAX;
  meltResistanceLeft = MELT_RESISTANCE_MAX;
  currentState = STATE_SOLID;
  iceCollider = iceLayerTransform->getComponent<engine::Collider>();
  if (!iceCollider)
    VantorUtils::LogError("IceController: the ice of \"" + node()->name() +
                          "\" has no collider, so neither light nor water reaches it");
  // While the ice lasts only the ice takes part in contacts, rays and
  // surroundings queries.
  colliders = node()->getComponentsInChildren<engine::Collider>(true);
  for (engine::Collider* collider : colliders) {
    if (collider != iceCollider) collider->setEnabled(false);
  }
}

void IceController::Register(GameSharedData* shared) {
  sharedData = shared;
  // The pointer and its lifetime must change together, or Shared() would judge the new pointer by
  // the old object's life. A null shared leaves an empty reference, so Shared() then returns null.
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  if (shared) shared->mapIceControllers[iceLayerTransform->instanceId()] = this;
}

void IceController::onUpdate() {
  if (currentState == STATE_SLIDING) {
    // Repeated every frame of the slide, so a selection made while the entity is moving does not
    // last.
    if (GameSharedData* shared = Shared()) shared->ResetSelections();
  } else if (currentState == STATE_SLIDING_COMPLETE) {
    const auto* clock = node()->scene().service<engine::Clock>();
    // A pause of 0.1 s after a slide in which light does not count yet, since melting needs
    // STATE_SOLID.
    currentStateTimeLeft -= clock ? clock->deltaTime() : 0.0f;
    if (currentStateTimeLeft < 0) currentState = STATE_SOLID;
  }
}

void IceController::onCollisionStay(engine::Node* other) {
  if (!other) return;
  // Two beams on solid ice take two steps off per physics step, so the 15 steps are used up in
  // about half the time.
  if (other->layer() == XLayers::LAYER_LIGHT) {
    // Every overlapping segment counts, dying ones too.
    if (currentState == STATE_SOLID) StartMelting();
    return;
  }
  if (other->layer() != XLayers::LAYER_WATER) return;
  if (const std::optional<WaterFlow> flow = FlowOf(*other)) Push(*flow);
}

// Does not look at the state itself; both callers check for STATE_SOLID first. The counter goes
// from 15 to 0, so the fifteenth call starts the melt.
void IceController::StartMelting() {
  --meltResistanceLeft;
  if (meltResistanceLeft <= 0) MeltImmediately();
}

bool IceController::IsResistingMelt() {
  if (currentState != STATE_SOLID) return true;
  StartMelting();
  // The state has to be tested too: MeltImmediately refills the counter to 15, so after the last
  // step the counter alone would still say the ice resists.
  return currentState == STATE_SOLID && meltResistanceLeft > 0;
}

void IceController::MeltImmediately() {
  if (IsGone()) return;
  currentState = STATE_MELTING;
  meltResistanceLeft = MELT_RESISTANCE_MAX;
  ResetControls();
  SetTouchEnabled(false);
  if (auto* tweens = node()->scene().service<engine::TweenManager>()) {
    engine::Vec3 flat = iceLayerTransform->localScale();
    flat.y = 0;
    tweens->scale(*iceLayerTransform, flat, MELT_DURATION);
    const engine::Liveness::Token alive = alive_.token();
    meltingAnimation = tweens->localHeight(*iceLayerTransform, MELT_HEIGHT, MELT_DURATION)
                           .onComplete([this, alive] {
                             if (!alive.expired()) OnMeltingFinished();
                           });
  } else {
    VantorUtils::LogError("IceController: no tweens in the scene; the ice melts at once");
    iceLayerTransform->setLocalScale(
        {iceLayerTransform->localScale().x, 0, iceLayerTransform->localScale().z});
  }
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  for (engine::Collider* collider : colliders)
    collider->setEnabled(true);
  if (!meltingAnimation.isActive()) OnMeltingFinished();
}

void IceController::OnMeltingFinished() {
  currentState = STATE_SOLID;
  if (!Near(iceLayerTransform->localScale().y, 0, 0.01f)) return;
  currentState = STATE_MELTED;
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  engine::Node* ice = iceLayerTransform;
  // Clears the record's flag and takes this out of the registry and the
  // listener list; a light source inside starts to shine.
  entityController->SetHasIceLayer(false);
  SetTouchEnabled(true);
  // Only the ice object goes. For a layer the entity stays behind; for an ice block the ice object
  // is the entity itself.
  ice->scene().destroy(ice);
}

// Counts pushes that keep to one direction. A push from a new direction sets the counter to 3 and
// is resisted; the next ones bring it to 2, 1 and 0, so the fourth push in a row is the first to
// get false.
bool IceController::IsResistingPush() {
  if (currentState == STATE_MELTING) return true;
  if (ProximityController::IsOverlapping(currentPushDirectionAxisOriginal,
                                         pushResistancePrevDirection)) {
    --pushResistanceLeft;
    return pushResistanceLeft > 0;
  }
  pushResistanceLeft = PUSH_RESISTANCE_MAX;
  pushResistancePrevDirection = currentPushDirectionAxisOriginal;
  return true;
}

void IceController::Push(const WaterFlow& water) {
  if (currentState == STATE_SLIDING) return;
  // Only water flowing into the ice's own cell, and grown half way, pushes.
  const engine::Vec3 here = iceLayerTransform->position();
  // Half a unit either way counts as the same cell: a target at x = 2 matches ice at 2.4 but not
  // at 2.6. This and the growth test come before IsResistingPush, so water that does not qualify
  // wears nothing down.
  if (!Near(water.targetSpawnPos.x, here.x, 0.5f) || !Near(water.targetSpawnPos.z, here.z, 0.5f))
    return;
  if (water.grownLength < 0.5f) return;
  tempLiquidDirection = water.direction;
  currentPushDirectionAxisOriginal = water.direction;
  if (IsResistingPush()) return;

  // Refilled even if no way turns out to be free, so blocked ice has to be worn down again before
  // the next try.
  pushResistanceLeft = PUSH_RESISTANCE_MAX;
  const engine::Vec3 direction = currentPushDirectionAxisOriginal;
  tempPushDirectionAxis1 = direction;
  tempPushDirectionAxis2 = direction;
  // A diagonal flow falls back on its z part, then its x part.
  if (!Near(direction.x * direction.z, 0, 0.01f)) {
    tempPushDirectionAxis1.x = 0;
    tempPushDirectionAxis2.z = 0;
  }
  // Despite the name, the directions in this array are treated as taken: a candidate that overlaps
  // one of them is refused.
  tempDirectionAvailabilityArray =
      proximityController->GetAvailableDirections(iceLayerTransform, PROXIMITY_SIZE);
  auto blocked = [this](engine::Vec3 candidate) {
    for (const engine::Vec3& taken : tempDirectionAvailabilityArray) {
      if (ProximityController::IsOverlapping(taken, candidate)) return true;
    }
    return false;
  };
  for (const engine::Vec3 candidate : {direction, tempPushDirectionAxis1, tempPushDirectionAxis2}) {
    if (!blocked(candidate)) {
      // The first free candidate is final. If Move turns it down, the remaining ones are not
      // tried.
      Move(candidate);
      return;
    }
  }
}

void IceController::Move(engine::Vec3 direction) {
  engine::Node& entity = *node();
  tempTargetPos = entity.localPosition() + direction;
  if (direction.sqrLength() == 0 || IsLoopingSlideDirection(direction)) return;
  auto* tweens = entity.scene().service<engine::TweenManager>();
  if (!tweens) {
    VantorUtils::LogError("IceController: no tweens in the scene; the ice stays put");
    return;
  }
  currentState = STATE_SLIDING;
  meltResistanceLeft = MELT_RESISTANCE_MAX;
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  const engine::Liveness::Token alive = alive_.token();
  tweens->localMove(entity, tempTargetPos, SLIDE_DURATION).onComplete([this, alive] {
    if (!alive.expired()) OnMovementComplete();
  });
}

// True if water in the target cell flows straight back at the ice. Moving by (1, 0, 0) into a cell
// whose flow is (-1, 0, 0) sums to zero, and that water would push the ice back to where it came
// from.
bool IceController::IsLoopingSlideDirection(engine::Vec3 direction) const {
  const engine::Vec3 target = node()->localPosition() + direction;
  for (const WaterFlow& flow : Flows()) {
    if (!Near(flow.position.x, target.x, 0.01f) || !Near(flow.position.z, target.z, 0.01f))
      continue;
    const engine::Vec3 sum = flow.direction + direction;
    if (Near(sum.x, 0, 0.01f) && Near(sum.y, 0, 0.01f) && Near(sum.z, 0, 0.01f)) return true;
  }
  return false;
}

void IceController::OnMovementComplete() {
  currentState = STATE_SLIDING_COMPLETE;
  currentStateTimeLeft = SLIDE_COMPLETE_DURATION;
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
}

GameSharedData* IceController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

namespace {

// Gives nothing unless each part it reads is present, so a liquid that is only partly set up
// exerts no push.
std::optional<IceController::WaterFlow> FlowOfLiquid(const BaseLiquidController* liquid) {
  if (!liquid || !liquid->transform || !liquid->transformGraphic || !liquid->liquidFlowHelper)
    return std::nullopt;
  return IceController::WaterFlow{liquid->transform->localPosition(), liquid->targetSpawnPos,
                                  liquid->liquidFlowHelper->selfDirection,
                                  liquid->transformGraphic->localScale().z};
}

}  // namespace

std::optional<IceController::WaterFlow> IceController::FlowOf(const engine::Node& water) const {
  // A WaterQuery service replaces the registry completely; when it answers nothing, the registry
  // is not asked.
  if (const auto* query = node()->scene().service<WaterQuery>()) return query->FlowOf(water);
  const GameSharedData* shared = Shared();
  return shared ? FlowOfLiquid(shared->getLiquidController(water.instanceId())) : std::nullopt;
}

std::vector<IceController::WaterFlow> IceController::Flows() const {
  if (const auto* query = node()->scene().service<WaterQuery>()) return query->Flows();
  std::vector<WaterFlow> flows;
  const GameSharedData* shared = Shared();
  if (!shared) return flows;
  // Each liquid is entered under two ids; a repeat changes no answer.
  for (const auto& [id, liquid] : shared->mapLiquidControllers) {
    if (auto flow = FlowOfLiquid(liquid)) flows.push_back(*flow);
  }
  return flows;
}

void IceController::SetTouchEnabled(bool enabled) const {
  GameSharedData* shared = Shared();
  if (shared && shared->gameController) shared->gameController->SetTouchEnabled(enabled);
}

void IceController::ResetControls() const {
  GameSharedData* shared = Shared();
  if (!shared) return;
  if (shared->directionController) shared->directionController->ResetSelection();
  if (shared->rotationController) shared->rotationController->ResetSelection();
}

}  // namespace tarsel
