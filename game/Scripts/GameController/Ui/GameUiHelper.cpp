#include "game/Scripts/GameController/Ui/GameUiHelper.h"

#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiExtensions.h"
#include "game/level/GameLevel.h"

namespace tarsel {

GameUiHelper::GameUiHelper(GameSharedData* shared, engine::Node* collectionTouchLayer,
                           engine::Node* canvasNode)
    : sharedData(shared), tCollectionTouchLayer(collectionTouchLayer), canvas(canvasNode) {
  tGuiTop = TransformExtensions::FindChildByName(canvas, "GuiTop");
  tGuiBottom = TransformExtensions::FindChildByName(canvas, "GuiBottom");
  // The texts and the fruit icon are optional: a scene without them still
  // plays, it only shows less.
  txtLevelInfo = VantorUtils::findChildByName(tGuiTop, "TxtLevel");
  txtMovesLeft = TransformExtensions::FindChildByName(tGuiTop, "TxtMovesLeft");
  txtBonusMovesLeft = VantorUtils::findChildByName(tGuiTop, "TxtBonusMovesLeft");
  rectFruitIcon = VantorUtils::findChildByName(tGuiTop, "FxFlareIcon");
  rectStarParent = TransformExtensions::FindChildByName(tGuiTop, "StarsParent");
  animMovesLeft = MovesPulse();
  engine::Node* camera = sharedData ? sharedData->mainCamera : nullptr;
  tFruitCollectionTarget = TransformExtensions::FindChildByName(camera, "FruitCollectionTarget");
  tStarCollectionTarget = TransformExtensions::FindChildByName(camera, "StarCollectionTarget");
  gameUiCollectiblesHelper = std::make_unique<GameUiCollectiblesHelper>(
      sharedData, tGuiTop, tGuiBottom, camera, tCollectionTouchLayer);
  SetCollectionTouchLayerState(false);
  InitUi();
}

void GameUiHelper::InitUi() {
  const GameLevel* level = sharedData && sharedData->gameController
                               ? sharedData->gameController->gameLevel.get()
                               : nullptr;
  if (sharedData) sharedData->SetMovesLeft();
  if (level) {
    levelText = !level->levelName.empty()
                    ? level->levelName
                    : "Level " + std::to_string(sharedData->GetLevelIndex() + 1);
    UiExtensions::SetText(txtLevelInfo, levelText);
  }
  ShowMoves(sharedData ? sharedData->GetRawMovesLeft() : 0);
  ShowBonusMoves("");
}

void GameUiHelper::OnFinishEnterAnimation() {
  const engine::Camera* camera = sharedData && sharedData->mainCamera
                                     ? sharedData->mainCamera->getComponent<engine::Camera>()
                                     : nullptr;
  if (tFruitCollectionTarget && rectFruitIcon)
    tFruitCollectionTarget->setPosition(UiExtensions::GetUiPositionAsWorldPosition(
        rectFruitIcon, camera, UiExtensions::RENDER_MODE_OVERLAY));
  if (tStarCollectionTarget && rectStarParent)
    tStarCollectionTarget->setPosition(UiExtensions::GetUiPositionAsWorldPosition(
        rectStarParent, camera, UiExtensions::RENDER_MODE_OVERLAY));
  ShowBonusMoves("+" + std::to_string(sharedData ? sharedData->GetBonusMovesLeft() : 0));
}

void GameUiHelper::GiveExtraMoves(int32_t extraMoveCount) {
  if (!sharedData) return;
  sharedData->AddMoves(extraMoveCount);
  ShowMoves(sharedData->GetTotalMovesLeft());
}

void GameUiHelper::ShowMoves(int32_t moves) {
  movesLeftText = std::to_string(moves);
  UiExtensions::SetText(txtMovesLeft, movesLeftText);
}

void GameUiHelper::ShowBonusMoves(std::string text) {
  bonusMovesText = std::move(text);
  UiExtensions::SetText(txtBonusMovesLeft, bonusMovesText);
}

void GameUiHelper::SetCollectionTouchLayerState(bool isActive) {
  gameUiCollectiblesHelper->SetCollectionTouchLayerState(isActive);
}

void GameUiHelper::AnimateBonusStars(std::function<void()> onComplete) {
  gameUiCollectiblesHelper->AnimateBonusStars(std::move(onComplete));
}

void GameUiHelper::DecreaseMove() {
  RestartMovesPulse();
  if (!sharedData) return;
  sharedData->DecreaseMove();
  ShowMoves(sharedData->GetRawMovesLeft());
  ShowBonusMoves("+" + std::to_string(sharedData->GetBonusMovesLeft()));
}

void GameUiHelper::RestartMovesPulse() {
  if (engine::TweenAnimation* pulse = MovesPulse()) pulse->restart();
}

engine::TweenAnimation* GameUiHelper::MovesPulse() {
  // Looked up again while missing: the counter's tween may be added after
  // the HUD is built.
  if (!animMovesLeft && txtMovesLeft)
    animMovesLeft = txtMovesLeft->getComponent<engine::TweenAnimation>();
  return animMovesLeft;
}

}  // namespace tarsel
