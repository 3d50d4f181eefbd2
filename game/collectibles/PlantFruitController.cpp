#include "game/collectibles/PlantFruitController.h"

#include "engine/input/Selectable.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"

namespace tarsel {

void PlantFruitController::onAttach() {
  objRigidBody = node()->getComponent<engine::RigidBody>();
  objCollider = node()->getComponentInChildren<engine::Collider>(true);
  tweenAnimations = node()->getComponentsInChildren<engine::TweenAnimation>(true);
  selectable = node()->getComponent<engine::Selectable>();
}

void PlantFruitController::SetSharedData(GameSharedData* shared) {
  sharedData = shared;
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
}

GameSharedData* PlantFruitController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void PlantFruitController::OnSpawn() {
  spawned_ = true;
  if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
    shared->sfxHelper->PlayFruitSpawn();
  const float side = XConst::VAL_FRUIT_SPAWN_MAX_SIDE_FORCE;
  if (objRigidBody) {
    // Each side force is a draw from 0 to twice the limit, less the limit, so it falls on either
    // side of zero: with a limit of 2, a draw of 3 pushes by 1 and a draw of 0 by -2.
    objRigidBody->addImpulse({engine::Random::range(0.0f, 2 * side) - side,
                              XConst::VAL_FRUIT_SPAWN_MAX_UP_FORCE,
                              engine::Random::range(0.0f, 2 * side) - side});
  }
  engine::Node& self = *node();
  self.setLocalScale(engine::Vec3::zero());
  auto* tweens = scene().service<engine::TweenManager>();
  if (tweens) {
    tweens->scale(self, engine::Vec3::one(), XConst::DURATION_ANIM_FRUIT_SPAWN_SCALE_UP)
        .onStart([this] {
          if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
        });
  } else {
    self.setLocalScale(engine::Vec3::one());
    // Without a tween there is no onStart, so the count is raised here to match the decrease on
    // arrival.
    if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
  }
  // For an upright fruit in a plant at height 0 this starts it at 1.5, above the landing height of
  // 1, so the landing test does not stop it at once.
  self.setPosition(self.position() + self.up() * SPAWN_RAISE);
  currentState = STATE_SPAWN;
}

void PlantFruitController::onFixedUpdate() {
  if (!spawned_ || node()->position().y > LANDING_HEIGHT) return;
  // A kinematic body has already landed, so the steps below run once per throw.
  if (!objRigidBody || objRigidBody->isKinematic()) return;
  currentState = STATE_IDLE;
  objRigidBody->setUseGravity(false);
  objRigidBody->setVelocity(engine::Vec3::zero());
  objRigidBody->setKinematic(true);
  if (objCollider) objCollider->setTrigger(true);
  for (engine::TweenAnimation* anim : tweenAnimations)
    anim->restart();
}

void PlantFruitController::CollectFruit(float delay) {
  GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(scene());
  engine::Node* target = hud ? hud->tFruitCollectionTarget : nullptr;
  auto* tweens = scene().service<engine::TweenManager>();
  currentState = STATE_COLLECTION;
  if (!tweens) {
    OnCollectionArrived();
    return;
  }
  // On its way to the counter the fruit crosses the HUD: draw it over it.
  for (engine::MeshRenderer* mesh : node()->getComponentsInChildren<engine::MeshRenderer>(true))
    mesh->overInterface = true;
  const engine::Vec3 to = target ? target->position() : node()->position();
  fruitCollectionAnim1 =
      tweens->move(*node(), to, DURATION_COLLECTION).setDelay(delay).onComplete([this] {
        OnCollectionArrived();
      });
}

void PlantFruitController::OnCollectionArrived() {
  if (GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(scene()))
    hud->OnFruitCollected();
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
  node()->setActive(false);
  if (GameSharedData* shared = Shared(); shared && shared->sfxHelper)
    shared->sfxHelper->PlayFruitCollect();
}

}  // namespace tarsel
