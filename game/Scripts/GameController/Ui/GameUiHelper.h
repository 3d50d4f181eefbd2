#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/Scripts/GameController/FrameListener.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"

namespace engine {
class Node;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The game scene's heads-up display: the level name, the moves and bonus
// moves, and (through its collectibles part) the star slots and the fruit
// counter. The dialog stack joins it later. A listener with no per-frame
// work: every text is written when its number changes here.
class GameUiHelper : public FrameListener {
 public:
  // `canvas` holds "GuiTop" with "TxtLevel", "TxtMovesLeft" (whose designer
  // pulse is the moves pulse) and "TxtBonusMovesLeft", and "GuiBottom";
  // `tCollectionTouchLayer` is the scene's "TouchConsumingLayer". Ends with
  // InitUi().
  GameUiHelper(GameSharedData* sharedData, engine::Node* tCollectionTouchLayer,
               engine::Node* canvas);

  // At construction and on every reload: takes the level's move budget,
  // shows the level name and the moves, clears the bonus text.
  void InitUi();
  // The board has come in: the collection targets move to the world points
  // under the fruit icon and the star area, and the bonus moves show.
  void OnFinishEnterAnimation();
  // A turn or push has ended: pulse the counter, spend one move (level
  // moves first, then bonus moves) and show both counters.
  void DecreaseMove();
  // Bought moves: the moves text shows the level and bonus moves together.
  void GiveExtraMoves(int32_t extraMoveCount);
  // Replays the moves pulse, e.g. when a tap finds no moves left.
  void RestartMovesPulse();
  // Shows or hides the layer that swallows board touches while fruit appear.
  void SetCollectionTouchLayerState(bool isActive);
  void AnimateBonusStars(std::function<void()> onComplete);

  // Stars, fruit and bonus stars.
  std::unique_ptr<GameUiCollectiblesHelper> gameUiCollectiblesHelper;

  GameSharedData* sharedData = nullptr;
  engine::Node* tCollectionTouchLayer = nullptr;
  engine::Node* tGuiTop = nullptr;
  engine::Node* tGuiBottom = nullptr;
  engine::Node* txtLevelInfo = nullptr;
  engine::Node* txtMovesLeft = nullptr;
  engine::Node* txtBonusMovesLeft = nullptr;
  // The first designer tween on "TxtMovesLeft"; null until content gives it one.
  engine::TweenAnimation* animMovesLeft = nullptr;
  engine::Node* canvas = nullptr;
  engine::Node* tFruitCollectionTarget = nullptr;
  engine::Node* tStarCollectionTarget = nullptr;
  // The fruit icon ("FxFlareIcon") and the star area ("StarsParent").
  engine::Node* rectFruitIcon = nullptr;
  engine::Node* rectStarParent = nullptr;
  // What the texts show.
  std::string levelText;
  std::string movesLeftText;
  std::string bonusMovesText;

 private:
  void ShowMoves(int32_t moves);
  void ShowBonusMoves(std::string text);
  engine::TweenAnimation* MovesPulse();
};

}  // namespace tarsel
