/*
 * Drives one star slot purely through the active flags of three nested nodes, without a state of
 * its own. Reset hides them, Activate shows the empty base, and TryStarCollection then fills it
 * once until the next Reset.
 */
#include "game/Scripts/GameController/Ui/GameUiStarController.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"

namespace tarsel {

GameUiStarController::GameUiStarController(engine::Node* collectibles,
                                           std::string_view starBaseName, std::string_view starName)
    : tCollectibles(collectibles) {
  tStarBase = TransformExtensions::FindChildByName(collectibles, starBaseName);
  // Searched under this slot's base, so slots that share a star name don't pick up each other's
  // star.
  tStar = TransformExtensions::FindChildByName(tStarBase, starName);
  if (tStar) tweenStar = tStar->getComponent<engine::TweenAnimation>();
}

void GameUiStarController::Reset() {
  if (tCollectibles) tCollectibles->setActive(false);
  if (tStarBase) tStarBase->setActive(false);
  if (tStar) tStar->setActive(false);
}

void GameUiStarController::Activate() {
  if (tCollectibles && !tCollectibles->activeSelf()) tCollectibles->setActive(true);
  if (tStarBase) tStarBase->setActive(true);
}

bool GameUiStarController::TryStarCollection() {
  if (!tStarBase || !tStarBase->activeSelf() || !tStar || tStar->activeSelf()) return false;
  tStar->setActive(true);
  // Started after the star is active, from the beginning, so a reused slot animates again.
  if (tweenStar) tweenStar->restart();
  return true;
}

bool GameUiStarController::IsStarShown() const {
  return tStar && tStar->activeSelf();
}

}  // namespace tarsel
