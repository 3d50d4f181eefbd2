#include "game/Scripts/GameController/TutorialHelper.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"

namespace tarsel {
namespace {

// The board hand's resting cell on each level that teaches a board action.
struct RestingCell {
  int level;
  float x, z;
};
constexpr RestingCell kRestingCells[] = {
    {XConst::TUTORIAL_LEVEL_ROTATING, 3, 0},
    {XConst::TUTORIAL_LEVEL_MOVING, 1, 0},
    {XConst::TUTORIAL_LEVEL_WATER, 2, 2},
    {XConst::TUTORIAL_LEVEL_ICE_MELTING, 4, 0},
};

}  // namespace

TutorialHelper::TutorialHelper(engine::Node* inGame, engine::Node* ui, engine::Node* cameraNode,
                               GameSharedData* gameSharedData)
    : sharedData(gameSharedData), tTutorialInGame(inGame), tTutorialUi(ui), camera(cameraNode) {}

void TutorialHelper::SetLevel(const GameLevel* gameLevel) {
  currentLevel = gameLevel;
  // Read once: the controls ask on every tap, and a malformed short name
  // would complain each time.
  levelNumber_ = gameLevel ? gameLevel->GetLevelIndex() : -1;
  HideHand();
  bypassTutorial = false;
}

void TutorialHelper::StartTapping(engine::Node* hand) {
  // A scene without tweens (a bare test scene) shows a still hand.
  if (!hand->scene().service<engine::TweenManager>()) return;
  for (engine::TweenAnimation* tap : hand->getComponentsInChildren<engine::TweenAnimation>(true))
    tap->restart();
}

void TutorialHelper::ShowHand(float x, float z) {
  ShowHand(engine::Vec3{x, DEFAULT_Y, z});
}

void TutorialHelper::ShowHand(engine::Vec3 target) {
  if (!tTutorialInGame) return;
  tTutorialInGame->setPosition(target);
  tTutorialInGame->setActive(true);
  StartTapping(tTutorialInGame);
  tutorialActive = true;
}

void TutorialHelper::ShowHandUi(engine::Vec3 target) {
  if (!tTutorialUi) return;
  tTutorialUi->setPosition(target);
  tTutorialUi->setActive(true);
  StartTapping(tTutorialUi);
  tutorialActive = true;
}

void TutorialHelper::HideHand() {
  tutorialActive = false;
  if (tTutorialInGame) tTutorialInGame->setActive(false);
  if (tTutorialUi) tTutorialUi->setActive(false);
}

bool TutorialHelper::GetRestingCell(float& x, float& z) const {
  for (const RestingCell& cell : kRestingCells) {
    if (cell.level != levelNumber_) continue;
    x = cell.x;
    z = cell.z;
    return true;
  }
  return false;
}

void TutorialHelper::ShowRestingHand() {
  float x = 0, z = 0;
  if (GetRestingCell(x, z)) ShowHand(x, z);
}

void TutorialHelper::ShowLevelStartHand() {
  ShowRestingHand();
  if (levelNumber_ == XConst::TUTORIAL_LEVEL_DIFFERENT_LIGHTS ||
      levelNumber_ == XConst::TUTORIAL_LEVEL_DIFFERENT_LIQUIDS)
    ShowHintButtonHand();
}

void TutorialHelper::ShowHintButtonHand() {
  const engine::Camera* cam = camera ? camera->getComponent<engine::Camera>() : nullptr;
  engine::Node* button = camera ? camera->scene().find(GameUiHintController::BTN_HINT) : nullptr;
  engine::UiSystem* ui = camera ? camera->scene().service<engine::UiSystem>() : nullptr;
  if (!cam || !button || !ui) return;
  // The button's middle, whatever its pivot.
  const auto corners = ui->screenCorners(*button);
  if (!corners) return;
  const engine::Vec2 middle = ((*corners)[0] + (*corners)[2]) * 0.5f;
  const engine::Vec3 onButton = engine::UiSystem::screenToWorld(*cam, middle, UI_HAND_DISTANCE);
  ShowHandUi(onButton + engine::Vec3{-0.25f, 1.5f, 0} * UI_HAND_LIFT_SCALE);
}

void TutorialHelper::onUpdate() {
  if (!tutorialActive || !tTutorialInGame || !tTutorialInGame->activeInHierarchy() || !camera)
    return;
  tTutorialInGame->lookAt(camera->position());
}

}  // namespace tarsel
