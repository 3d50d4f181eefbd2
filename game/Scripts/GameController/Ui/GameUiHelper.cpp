#include "game/Scripts/GameController/Ui/GameUiHelper.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameSharedData.h"

namespace tarsel {

GameUiHelper::GameUiHelper(GameSharedData* shared, engine::Node* collectionTouchLayer,
                           engine::Node* canvasNode)
    : sharedData(shared), tCollectionTouchLayer(collectionTouchLayer), canvas(canvasNode) {
  tGuiTop = TransformExtensions::FindChildByName(canvas, "GuiTop");
  txtMovesLeft = TransformExtensions::FindChildByName(tGuiTop, "TxtMovesLeft");
  animMovesLeft = MovesPulse();
  gameUiCollectiblesHelper = std::make_unique<GameUiCollectiblesHelper>(
      sharedData, tGuiTop, TransformExtensions::FindChildByName(canvas, "GuiBottom"),
      sharedData ? sharedData->mainCamera : nullptr, tCollectionTouchLayer);
  SetCollectionTouchLayerState(false);
}

void GameUiHelper::SetCollectionTouchLayerState(bool isActive) {
  gameUiCollectiblesHelper->SetCollectionTouchLayerState(isActive);
}

void GameUiHelper::AnimateBonusStars(std::function<void()> onComplete) {
  gameUiCollectiblesHelper->AnimateBonusStars(std::move(onComplete));
}

void GameUiHelper::DecreaseMove() {
  RestartMovesPulse();
  if (sharedData) sharedData->DecreaseMove();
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
