#include "game/Scripts/Entity/RotationController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"

namespace tarsel {

RotationController::RotationController() = default;
RotationController::~RotationController() = default;

// A null argument leaves the lifetime token empty, so Shared() then returns null.
void RotationController::Initialize(GameSharedData* shared) {
  sharedData = shared;
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  arrowLeft = FindArrow(GO_ROTATE_LEFT, -ROTATION_STEP, leftHandle_);
  arrowRight = FindArrow(GO_ROTATE_RIGHT, ROTATION_STEP, rightHandle_);
}

engine::Node* RotationController::FindArrow(std::string_view name, float degrees,
                                            engine::ListenerHandle& handle) {
  // Dropping the old subscription first keeps a repeated Initialize() from making one tap turn
  // twice.
  handle.remove();
  engine::Node* arrow = TransformExtensions::FindChildByName(node(), name);
  if (!arrow) return nullptr;
  auto* selectable = arrow->getComponent<engine::Selectable>();
  if (!selectable) {
    engine::Log::warning("RotationController: arrow \"" + std::string(name) +
                         "\" has no Selectable; one is added, but taps need its collider too");
    selectable = arrow->addComponent<engine::Selectable>();
  }
  // The callback holds a bare this, which is why onDestroy() removes both handles.
  handle = selectable->onSelect.add([this, degrees] { Rotate(degrees); });
  return arrow;
}

void RotationController::onDestroy() {
  leftHandle_.remove();
  rightHandle_.remove();
}

// Looked up by id each time, so an entity deleted since its selection gives null, not a stale
// pointer.
engine::Node* RotationController::GetTarget() const {
  return targetId_ != 0 && node() ? node()->scene().findById(targetId_) : nullptr;
}

void RotationController::ShowRotations(engine::Node* target, RotationReceiver* receiver,
                                       int32_t key) {
  GameSharedData* shared = Shared();
  // Checked before anything is stored: the running turn must finish on its
  // own entity and tell its own receiver.
  if (!target || !shared || !shared->IsCurrentStatePlaying() || IsRotating()) {
    ClearSelection();
    return;
  }
  targetId_ = target->instanceId();
  rotationReceiver = receiver;
  sfxKeyRotate = key;
  // On the entity and turned with it, so "left" and "right" are its own.
  node()->setPositionAndRotation(target->position(), target->rotation());
  node()->setActive(true);

  if (!TutorialRestricts()) {
    if (arrowLeft) arrowLeft->setActive(true);
    if (arrowRight) arrowRight->setActive(true);
  } else {
    // Only the right turn is taught.
    if (arrowLeft) arrowLeft->setActive(false);
    if (arrowRight) {
      const engine::Vec3 p = arrowRight->position();
      shared->tutorialHelper->ShowHand(p.x, p.z);
    }
  }
}

void RotationController::HideRotations() {
  node()->setActive(false);
  // TutorialRestricts() is true only when the shared data and its tutorial helper exist, so
  // neither is tested again.
  if (TutorialRestricts()) Shared()->tutorialHelper->ShowRestingHand();
}

void RotationController::Rotate(float y) {
  if (IsRotating()) return;
  GameSharedData* shared = Shared();
  engine::Node* target = GetTarget();
  if (!shared || !shared->IsCurrentStatePlaying() || !target) return;
  auto* tweens = node()->scene().service<engine::TweenManager>();
  if (!tweens) {
    VantorUtils::LogError("RotationController: the scene has no tween manager; no turn");
    return;
  }
  currentState = STATE_ROTATING;
  shared->IncreaseAnimationCount();
  shared->RecordMove(target->position(), y > 0 ? "cw" : "ccw");
  const float heading = target->localEulerAngles().y;
  const uint64_t action = ++action_;
  RotationReceiver* receiver = rotationReceiver;
  const engine::Liveness::Token alive = alive_.token();
  const int turnedId = target->instanceId();
  tweens
      ->localRotate(*target, engine::Vec3{0, heading + y, 0}, XConst::DURATION_ANIM_OBJECT_ROTATION)
      .onComplete([this, alive, action, receiver, turnedId] {
        if (alive.expired()) return;
        if (action == action_) {
          OnRotationComplete(node()->scene().findById(turnedId));
          return;
        }
        // Reset while it ran: the entity did turn, so its receiver resumes
        // and the move is paid for, but the control has moved on.
        if (receiver) receiver->FinishRotation();
        if (GameSharedData* s = Shared()) {
          SpendMove();
          s->DecreaseAnimationCount();
        }
      });
  if (shared->sfxHelper) shared->sfxHelper->PlaySfx(sfxKeyRotate);
  HideRotations();
  if (rotationReceiver) rotationReceiver->StartRotation();
  if (IsTurningTutorialLevel()) {
    shared->tutorialHelper->bypassTutorial = true;
    shared->tutorialHelper->HideHand();
  }
}

void RotationController::OnRotationComplete(engine::Node* rotation) {
  // Back to idle first, since ShowRotations() refuses while a turn runs.
  currentState = STATE_IDLE;
  if (rotationReceiver) rotationReceiver->FinishRotation();
  GameSharedData* shared = Shared();
  if (!shared) return;
  // Charged before the remaining moves are read, so the arrows stay away after the last move.
  SpendMove();
  shared->DecreaseAnimationCount();
  if (rotation && shared->GetTotalMovesLeft() > 0)
    ShowRotations(rotation, rotationReceiver, sfxKeyRotate);
}

// Leaves the animation count alone: a turn still under way lowers it when its tween ends.
void RotationController::ResetSelection() {
  currentState = STATE_IDLE;
  ++action_;
  HideRotations();
  ClearSelection();
  sfxKeyRotate = SFX_KEY_INVALID;
  targetId_ = 0;
  rotationReceiver = nullptr;
}

GameSharedData* RotationController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

bool RotationController::IsTurningTutorialLevel() const {
  const GameSharedData* shared = Shared();
  const TutorialHelper* tutorial = shared ? shared->tutorialHelper : nullptr;
  if (!tutorial) return false;
  const int level = tutorial->GetLevelNumber();
  return level == XConst::TUTORIAL_LEVEL_ROTATING || level == XConst::TUTORIAL_LEVEL_ICE_MELTING;
}

bool RotationController::TutorialRestricts() const {
  return IsTurningTutorialLevel() && !Shared()->tutorialHelper->bypassTutorial;
}

void RotationController::ClearSelection() {
  if (auto* selection = node()->scene().service<engine::SelectionSystem>())
    selection->deselectAll();
}

void RotationController::SpendMove() {
  if (GameSharedData* shared = Shared()) shared->SpendMove();
}

}  // namespace tarsel
