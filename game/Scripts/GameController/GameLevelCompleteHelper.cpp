#include "game/Scripts/GameController/GameLevelCompleteHelper.h"

#include <algorithm>
#include <map>

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameEnvironmentHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/StarController.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"

namespace tarsel {
namespace {

// A child among the first `limit`, uniformly; nullptr for an empty parent.
engine::Node* pickChild(engine::Node* parent, int limit) {
  if (!parent || parent->childCount() == 0) return nullptr;
  // Capping by the real child count keeps the index valid when fewer variants are authored than
  // the limit: limit 3 with 2 children draws from 2.
  const int count = std::min(limit, static_cast<int>(parent->childCount()));
  return parent->child(static_cast<size_t>(VantorUtils::getRandomInt(count)));
}

}  // namespace

GameLevelCompleteHelper::GameLevelCompleteHelper(GameSharedData* shared) : sharedData(shared) {
  // A null argument leaves an expired pointer, so Shared() gives nullptr for it just as for a
  // deleted play state.
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  if (shared && shared->gameController) {
    tVfxLevelSuccess = shared->gameController->tVfxLevelSuccess;
    tVfxStars = shared->gameController->tVfxStars;
  }
  Init();
}

GameSharedData* GameLevelCompleteHelper::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void GameLevelCompleteHelper::Init() {
  currentStarIndex = 0;
  currentState = STATE_IDLE;
  currentStateTimeLeft.start(0);
  if (tSuccessStarVfxParent) tSuccessStarVfxParent->setActive(false);
  if (tSuccessFireworksVfxParent) tSuccessFireworksVfxParent->setActive(false);
  tSuccessStarVfxParent = nullptr;
  tSuccessFireworksVfxParent = nullptr;
}

// The continuation is either handed to the HUD or called at once, so the win sequence goes on even
// without a play state or a HUD.
void GameLevelCompleteHelper::OnLevelComplete(std::function<void()> onComplete) {
  GameSharedData* shared = Shared();
  if (!shared) {
    if (onComplete) onComplete();
    return;
  }
  // A melt takes the ice out of the registry, so walk a copy.
  for (const auto& [id, ice] : std::map(shared->mapIceControllers))
    if (ice) ice->MeltImmediately();
  // The entities' own reaction is their boards fading; the plants' and
  // stars' are faded here, the sources' join with EntityController.
  for (PlantController* plant : shared->plantControllers)
    if (plant->resourceBoardController) plant->resourceBoardController->FadeOut();
  for (StarController* star : shared->starControllers)
    if (star->resourceBoardController) star->resourceBoardController->FadeOut();
  GameUiCollectiblesHelper* hud =
      shared->mainCamera ? GameUiCollectiblesHelper::Of(shared->mainCamera->scene()) : nullptr;
  // The canvas's scene is tried as well when the camera is missing or its scene has no HUD.
  if (!hud && shared->canvas) hud = GameUiCollectiblesHelper::Of(shared->canvas->scene());
  if (hud) {
    hud->AnimateBonusStars(std::move(onComplete));
  } else if (onComplete) {
    onComplete();
  }
}

void GameLevelCompleteHelper::LaunchFireworks() {
  GameSharedData* shared = Shared();
  if (shared && shared->gameEnvironmentHelper) shared->gameEnvironmentHelper->HideGodRay();
  // Authored for a board of five cells; the camera stands back in step with
  // the board, so the effects grow with it to look the same size.
  const GameLevel* level =
      shared && shared->gameController ? shared->gameController->gameLevel.get() : nullptr;
  if (level && level->mapSize > 0) {
    const float scale = static_cast<float>(level->mapSize) / VFX_BOARD_SIZE;
    for (engine::Node* vfx : {tVfxLevelSuccess, tVfxStars})
      if (vfx) vfx->setLocalScale({scale, scale, scale});
  }
  tSuccessFireworksVfxParent = pickChild(tVfxLevelSuccess, XConst::VFX_LEVEL_SUCCESS_COUNT);
  if (tSuccessFireworksVfxParent) tSuccessFireworksVfxParent->setActive(true);
  collectedStarCount = shared ? shared->GetCollectedStarCount() : 0;
  if (collectedStarCount <= 0) return;
  tSuccessStarVfxParent = pickChild(tVfxStars, XConst::VFX_STAR_COUNT);
  if (!tSuccessStarVfxParent) return;
  // Authored with every star shown; they appear one by one.
  for (engine::Node* star : tSuccessStarVfxParent->children())
    star->setActive(false);
  tSuccessStarVfxParent->setActive(true);
  currentStarIndex = 0;
  currentStateTimeLeft.start(0);
  currentState = STATE_SPAWN_STAR;
}

void GameLevelCompleteHelper::onFixedUpdate() {
  if (currentState != STATE_SPAWN_STAR) return;
  // A countdown takes a hair short of 0 as up, so the stars come exactly 25
  // steps apart.
  if (!currentStateTimeLeft.tick(engine::Clock::kFixedDeltaTime)) return;
  if (tSuccessStarVfxParent &&
      static_cast<size_t>(currentStarIndex) < tSuccessStarVfxParent->childCount())
    tSuccessStarVfxParent->child(static_cast<size_t>(currentStarIndex))->setActive(true);
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayStarPick();
  currentStateTimeLeft.start(XConst::DURATION_ANIM_LEVEL_SUCCESS_STAR_SPAWN);
  ++currentStarIndex;
  if (currentStarIndex >= collectedStarCount) currentState = STATE_FINISHED;
}

}  // namespace tarsel
