/*
 * Plays a star's two endings, the pick-up and the death, as chains of tweens whose callbacks
 * switch the particle effects on and off. OnBuilt looks the effects up once. OnStartGrowAnim
 * starts the rise, the spin and the shrink; the end of the spin starts the flight to the HUD, and
 * the end of the flight reports the star and completes the growth. A deadly contact in the idle
 * state goes to OnKillStar instead, whose chain ends by switching the object off. Without a tween
 * manager both endings call their closing callbacks directly.
 */
#include "game/collectibles/StarController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

// Effects have no player of their own yet: on is playing, off is stopped.
void play(engine::Node* effect) {
  // The null test lets callers pass the effect fields just as OnBuilt's lookup left them.
  if (effect) effect->setActive(true);
}
void stop(engine::Node* effect) {
  if (effect) effect->setActive(false);
}

}  // namespace

StarController::StarController(EntityController& controller) : BasePlantController(controller) {}

StarController* StarController::Create(EntityController& controller) {
  return controller.node()->addComponent<StarController>(controller);
}

// Sets only the child's name; the other settings stay as the caller filled them.
void StarController::ConfigureEntityPlant(PlantConfigs& configs) {
  configs.entityChildName = std::string(GO_ENTITY_STAR);
}

void StarController::OnBuilt() {
  if (GameSharedData* shared = Shared()) shared->starControllers.push_back(this);
  auto find = [this](std::string_view name) {
    return VantorUtils::findChildByName(transform, name);
  };
  particlesDie = find(GO_STAR_PARTICLE_DIE);
  particlesIdle = find(GO_STAR_PARTICLE_IDLE);
  particlesPick = find(GO_STAR_PARTICLE_PICK);
  particlesPickFinish = find(GO_STAR_PARTICLE_PICK_FINISH);
  particlesMove = find(GO_STAR_PARTICLE_MOVE);
  particlesMoveFinish = find(GO_STAR_PARTICLE_MOVE_FINISH);
  // particlesIdle is left out, so it keeps its authored state until the pick-up's spin has ended.
  for (engine::Node* effect :
       {particlesDie, particlesPick, particlesPickFinish, particlesMove, particlesMoveFinish})
    stop(effect);
}

void StarController::OnStartGrowAnim() {
  // Only a forced pick can find ice still on the star.
  if (entityController->iceController) entityController->iceController->MeltImmediately();
  if (SfxHelper* sfx = Shared() ? Shared()->sfxHelper : nullptr) sfx->PlayPlantComplete();
  if (transformBoard) transformBoard->setActive(false);
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    // No tween means no callback, so the last step is called here; otherwise the star would never
    // be reported or its growth completed.
    OnCompleteStarTrailAnimation();
    return;
  }
  engine::Node& self = *transform;
  if (transformCollectible) {
    // The delay covers the 1 s rise; the 2 s shrink then ends at 3 s, together with the spin.
    tweens->scale(*transformCollectible, engine::Vec3::zero(), DURATION_PICK_SHRINK)
        .setDelay(DELAY_PICK_SHRINK);
  }
  // The rise is done at 1 s and starts particlesPick, which the spin's callback stops at 3 s.
  tweens->localHeight(self, PICK_HEIGHT, DURATION_PICK_RISE)
      .setEase(engine::Ease::InOutQuad)
      .onComplete([this] { OnCompleteStarPickParticleAnimation(); });
  // Four whole turns: a rotation target would take the shortest way, which
  // is no turn at all.
  tweens->rotateBy(self, engine::Vec3::up(), SPIN_DEGREES, DURATION_PICK_SPIN, engine::Space::Local)
      .setEase(engine::Ease::InQuad)
      .onComplete([this] { OnCompleteStarPickAnimation(); });
}

void StarController::OnCompleteStarPickParticleAnimation() {
  play(particlesPick);
}

// Second stage, 3 s after the start: swaps the idle and pick effects for the flight's and sends
// the star to the HUD.
void StarController::OnCompleteStarPickAnimation() {
  stop(particlesIdle);
  stop(particlesPick);
  play(particlesPickFinish);
  play(particlesMove);
  GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(scene());
  engine::Node* target = hud ? hud->tStarCollectionTarget : nullptr;
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    OnCompleteStarTrailAnimation();
    return;
  }
  // Without a HUD target the star flies to where it already is, so the same completion callback
  // still ends the pick-up.
  const engine::Vec3 to = target ? target->position() : transform->position();
  tweens->move(*transform, to, DURATION_PICK_FLIGHT).onComplete([this] {
    OnCompleteStarTrailAnimation();
  });
  if (SfxHelper* sfx = Shared() ? Shared()->sfxHelper : nullptr) sfx->PlayStarPick();
}

// Common end of the tweened and the direct path. On the direct path the two stopped effects were
// never started, and switching them off again changes nothing.
void StarController::OnCompleteStarTrailAnimation() {
  if (GameUiCollectiblesHelper* hud = GameUiCollectiblesHelper::Of(scene())) hud->OnStarCollected();
  OnCompleteGrowAnim();
  stop(particlesPickFinish);
  stop(particlesMove);
  play(particlesMoveFinish);
  if (SfxHelper* sfx = Shared() ? Shared()->sfxHelper : nullptr) {
    sfx->PlayStarCollect();
    sfx->PlayPickComplete();
  }
}

void StarController::onCollisionEnter(engine::Node* other) {
  // Once picked or dying the star ignores blocks, so a late contact cannot start a death over
  // another ending.
  if (currentState != STATE_IDLE || !other) return;
  const int layer = other->layer();
  // The range test relies on the numbering in XLayers: a new layer placed between obsidian and
  // fire would kill stars too.
  if ((layer >= XLayers::LAYER_OBSIDIAN && layer <= XLayers::LAYER_FIRE) ||
      layer == XLayers::LAYER_ABSORBER)
    OnKillStar();
}

void StarController::OnKillStar() {
  if (SfxHelper* sfx = Shared() ? Shared()->sfxHelper : nullptr) sfx->PlayFailTune();
  // Set before any tween starts, so a second block touching the star during its death fails the
  // idle test in onCollisionEnter.
  currentState = STATE_DIE;
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    OnCompleteStarKillParticleAnimation();
    OnCompleteStarKillAnimation();
    return;
  }
  engine::Node& self = *transform;
  if (transformCollectible) {
    tweens->scale(*transformCollectible, engine::Vec3::zero(), DURATION_KILL_SHRINK)
        .onComplete([this] { OnCompleteStarKillParticleAnimation(); });
  } else {
    // With nothing to shrink, the death sound and particles come at once instead of after 1 s.
    OnCompleteStarKillParticleAnimation();
  }
  tweens->localHeight(self, PICK_HEIGHT, DURATION_KILL_RISE).setEase(engine::Ease::InOutQuad);
  // The longest of the three tweens, so it closes the death: particlesDie starts at 1 s and the
  // object goes off at 2 s.
  tweens->rotateBy(self, engine::Vec3::up(), SPIN_DEGREES, DURATION_KILL_SPIN, engine::Space::Local)
      .setEase(engine::Ease::OutQuad)
      .onComplete([this] { OnCompleteStarKillAnimation(); });
}

void StarController::OnCompleteStarKillParticleAnimation() {
  if (SfxHelper* sfx = Shared() ? Shared()->sfxHelper : nullptr) sfx->PlayStarDie();
  play(particlesDie);
}

void StarController::OnCompleteStarKillAnimation() {
  stop(particlesDie);
  transform->setActive(false);
}

}  // namespace tarsel
