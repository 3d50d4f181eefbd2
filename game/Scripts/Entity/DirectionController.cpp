#include "game/Scripts/Entity/DirectionController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/_SurroundingChecker/ProximityController.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"

namespace tarsel {
namespace {

// Accepts null because FindArrow returns null for an arrow the map lacks; the other arrows still
// work.
void setActive(engine::Node* arrow, bool active) {
  if (arrow) arrow->setActive(active);
}

void showHandAt(TutorialHelper& tutorial, const engine::Node* arrow) {
  if (!arrow) return;
  const engine::Vec3 p = arrow->position();
  tutorial.ShowHand(p.x, p.z);
}

}  // namespace

DirectionController::DirectionController() = default;
DirectionController::~DirectionController() = default;

void DirectionController::Initialize(GameSharedData* shared) {
  sharedData = shared;
  // This weak token tells later whether the play state still exists. A null state leaves it empty,
  // which counts as expired, so Shared() returns null in both cases.
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  arrowForward = FindArrow(GO_ARROW_FORWARD, &DirectionController::MoveForward, forwardHandle_);
  arrowRight = FindArrow(GO_ARROW_RIGHT, &DirectionController::MoveRight, rightHandle_);
  arrowLeft = FindArrow(GO_ARROW_LEFT, &DirectionController::MoveLeft, leftHandle_);
  arrowBackward = FindArrow(GO_ARROW_BACKWARD, &DirectionController::MoveBackward, backwardHandle_);
  proximityController = std::make_unique<ProximityController>(false);
}

engine::Node* DirectionController::FindArrow(std::string_view name,
                                             void (DirectionController::*push)(),
                                             engine::ListenerHandle& handle) {
  // Dropping the old listener first keeps a repeated Initialize from making one tap push twice.
  handle.remove();
  engine::Node* arrow = TransformExtensions::FindChildByName(node(), name);
  if (!arrow) return nullptr;
  auto* selectable = arrow->getComponent<engine::Selectable>();
  if (!selectable) {
    engine::Log::warning("DirectionController: arrow \"" + std::string(name) +
                         "\" has no Selectable; one is added, but taps need its collider too");
    selectable = arrow->addComponent<engine::Selectable>();
  }
  handle = selectable->onSelect.add([this, push] { (this->*push)(); });
  return arrow;
}

void DirectionController::onDestroy() {
  // The listeners capture this, so they must not outlive the controller.
  for (engine::ListenerHandle* h : {&forwardHandle_, &rightHandle_, &leftHandle_, &backwardHandle_})
    h->remove();
}

engine::Node* DirectionController::GetTarget() const {
  return targetId_ != 0 && node() ? node()->scene().findById(targetId_) : nullptr;
}

void DirectionController::ShowDirections(engine::Node* target, int32_t key) {
  GameSharedData* shared = Shared();
  if (!target || !shared || !shared->IsCurrentStatePlaying() || IsMoving() ||
      !proximityController) {
    // The target id stays as it was, so a push under way still finds its block when it ends.
    ClearSelection();
    return;
  }
  targetId_ = target->instanceId();
  sfxKeyMove = key;
  node()->setPosition(target->position());
  node()->setActive(true);

  ProximityController& around = *proximityController;
  // The result stays in the proximity controller and is read again by the Move methods on a tap,
  // so it must belong to the target stored above.
  around.GetAvailableDirections(target);
  setActive(arrowForward, around.IsForwardAvailable());
  setActive(arrowRight, around.IsRightAvailable());
  setActive(arrowLeft, around.IsLeftAvailable());
  setActive(arrowBackward, around.IsBackAvailable());

  if (TutorialRestricts(XConst::TUTORIAL_LEVEL_WATER)) {
    // Only the push to the right is taught here.
    showHandAt(*shared->tutorialHelper, arrowRight);
    setActive(arrowLeft, false);
    setActive(arrowBackward, false);
    setActive(arrowForward, false);
  } else if (TutorialRestricts(XConst::TUTORIAL_LEVEL_MOVING)) {
    // Unlike the water lesson, this one leaves the left and backward arrows as the surroundings
    // check set them.
    setActive(arrowRight, false);
    showHandAt(*shared->tutorialHelper, arrowForward);
  }
}

void DirectionController::HideDirections() {
  node()->setActive(false);
  // A true result also proves that the play state and its tutorial helper exist, so the call below
  // needs no null check.
  if (TutorialRestricts(XConst::TUTORIAL_LEVEL_WATER) ||
      TutorialRestricts(XConst::TUTORIAL_LEVEL_MOVING))
    Shared()->tutorialHelper->ShowRestingHand();
}

void DirectionController::MoveForward() {
  if (proximityController && proximityController->IsForwardAvailable())
    Move(node()->forward(), true);
  // Tapping forward is the lesson of this level, even when the push is blocked.
  if (GameSharedData* shared = Shared();
      shared && shared->tutorialHelper &&
      shared->tutorialHelper->GetLevelNumber() == XConst::TUTORIAL_LEVEL_MOVING) {
    // This comes after Move, whose HideDirections still saw the restriction and showed the resting
    // hand; HideHand then takes it away.
    shared->tutorialHelper->bypassTutorial = true;
    shared->tutorialHelper->HideHand();
  }
}

void DirectionController::MoveBackward() {
  if (proximityController && proximityController->IsBackAvailable()) Move(-node()->forward(), true);
}

void DirectionController::MoveLeft() {
  if (proximityController && proximityController->IsLeftAvailable()) Move(-node()->right(), true);
}

void DirectionController::MoveRight() {
  if (proximityController && proximityController->IsRightAvailable()) Move(node()->right(), true);
  if (GameSharedData* shared = Shared();
      shared && shared->tutorialHelper &&
      shared->tutorialHelper->GetLevelNumber() == XConst::TUTORIAL_LEVEL_WATER) {
    // Set before the push ends, so the arrows offered afterwards are no longer cut down to the
    // right one.
    shared->tutorialHelper->bypassTutorial = true;
    shared->tutorialHelper->HideHand();
  }
}

void DirectionController::Move(engine::Vec3 direction, bool decreaseMove) {
  if (IsMoving()) return;
  GameSharedData* shared = Shared();
  engine::Node* target = GetTarget();
  if (!shared || !shared->IsCurrentStatePlaying() || !target) return;
  auto* tweens = node()->scene().service<engine::TweenManager>();
  if (!tweens) {
    VantorUtils::LogError("DirectionController: the scene has no tween manager; no push");
    return;
  }
  currentState = STATE_MOVING;
  shared->IncreaseAnimationCount();
  // The arrows follow the board's axes: right is +x, forward +z.
  const bool alongX = std::abs(direction.x) > std::abs(direction.z);
  shared->RecordMove(target->position(),
                     alongX ? (direction.x > 0 ? "+x" : "-x") : (direction.z > 0 ? "+z" : "-z"));
  const uint64_t action = ++action_;
  const engine::Liveness::Token alive = alive_.token();
  tweens
      ->localMove(*target, target->localPosition() + direction,
                  XConst::DURATION_ANIM_MOVE_DIRECTION)
      .onComplete([this, alive, action, decreaseMove] {
        if (alive.expired()) return;
        if (action == action_) {
          OnMovementComplete(decreaseMove);
          return;
        }
        // Reset while it ran: the push still happened and is paid for, but
        // the control has moved on.
        if (GameSharedData* s = Shared()) {
          s->DecreaseAnimationCount();
          if (decreaseMove) SpendMove();
        }
      });
  // Stone or wood, as the entity chose when it was selected.
  if (shared->sfxHelper) shared->sfxHelper->PlaySfx(sfxKeyMove);
  HideDirections();
}

void DirectionController::OnMovementComplete(bool decreaseMove) {
  // Must come before ShowDirections, which refuses while a push is running.
  currentState = STATE_IDLE;
  GameSharedData* shared = Shared();
  if (!shared) return;
  shared->DecreaseAnimationCount();
  if (decreaseMove) SpendMove();
  // Asked anew from the new cell.
  engine::Node* target = GetTarget();
  // Read after the move is paid for: a push that used the last one offers no arrows.
  if (target && shared->GetTotalMovesLeft() > 0) ShowDirections(target, sfxKeyMove);
}

void DirectionController::ResetSelection() {
  currentState = STATE_IDLE;
  // Outdates the number held by a running push. If that push took 1, its callback now finds 2, so
  // it pays for the move but leaves alone the state, which a newer push may have set to moving.
  ++action_;
  HideDirections();
  ClearSelection();
  sfxKeyMove = SFX_KEY_INVALID;
  targetId_ = 0;
}

GameSharedData* DirectionController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

bool DirectionController::TutorialRestricts(int level) const {
  const GameSharedData* shared = Shared();
  const TutorialHelper* tutorial = shared ? shared->tutorialHelper : nullptr;
  return tutorial && !tutorial->bypassTutorial && tutorial->GetLevelNumber() == level;
}

void DirectionController::ClearSelection() {
  // Deselecting runs the entity's own handler, which can call HideDirections again.
  if (auto* selection = node()->scene().service<engine::SelectionSystem>())
    selection->deselectAll();
}

void DirectionController::SpendMove() {
  if (GameSharedData* shared = Shared()) shared->SpendMove();
}

}  // namespace tarsel
