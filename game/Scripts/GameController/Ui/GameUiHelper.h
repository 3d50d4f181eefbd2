#pragma once

#include <functional>
#include <memory>

#include "game/Scripts/GameController/FrameListener.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"

namespace engine {
class Node;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The game scene's heads-up display. For now it holds only the path a
// finished move takes (the move is spent here, so the counter can follow)
// and the moves pulse; the level name, counters, star slots, fruit counter
// and the dialog stack join it later. A listener with no per-frame work.
class GameUiHelper : public FrameListener {
 public:
  // `canvas` holds "GuiTop" with "TxtMovesLeft", whose designer pulse is
  // the moves pulse; `tCollectionTouchLayer` is the scene's
  // "TouchConsumingLayer" (kept for the fruit collection, not used yet).
  GameUiHelper(GameSharedData* sharedData, engine::Node* tCollectionTouchLayer,
               engine::Node* canvas);

  // A turn or push has ended: pulse the counter and spend one move (level
  // moves first, then bonus moves). The moves texts are refreshed here once
  // the interface has text widgets.
  void DecreaseMove();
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
  engine::Node* txtMovesLeft = nullptr;
  // The first designer tween on "TxtMovesLeft"; null until content gives it one.
  engine::TweenAnimation* animMovesLeft = nullptr;
  engine::Node* canvas = nullptr;

 private:
  engine::TweenAnimation* MovesPulse();
};

}  // namespace tarsel
