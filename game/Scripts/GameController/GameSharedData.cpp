#include "game/Scripts/GameController/GameSharedData.h"

#include <cmath>

#include "game/collectibles/ResourceIndicator.h"

#include <algorithm>
#include <string>

#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/Monetize/AdController.h"
#include "game/Monetize/AdPlacements.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameEnterExitHelper.h"
#include "game/Scripts/GameController/GameEnvironmentHelper.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "game/Scripts/GameController/Ui/GameUiSettingsController.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/PlantController.h"
#include "game/effects/GameEasterEggHelper.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"
#include "game/level/PrefabHelper.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

GameSharedData::GameSharedData(GameController* gameController, PlayerController* playerController,
                               engine::Node* mainCamera, engine::Node* canvas) {
  failedControlTimeLeft = XConst::DURATION_CHECK_LEVEL_FINISHED;
  this->gameController = gameController;
  this->playerController = playerController;
  this->mainCamera = mainCamera;
  this->canvas = canvas;
  if (playerController) {
    playerSettings = playerController->GetPlayerSettings();
    currentLevelIndex = playerController->GetCurrentLevelIndex();
  }
  if (gameController && gameController->gameLevel) {
    currentBiomePath = gameController->gameLevel->GetBiomePath();
  }
  // In this order: the ambience and sound players under "AudioHolder", the
  // environment, (the lists and maps, already empty), the enter/exit
  // sequencer, then the HUD, whose panels bring the life status checker and
  // the life-gain animation.
  engine::Node* audioHolder = gameController ? gameController->tAudioHolder : nullptr;
  if (audioHolder) {
    ownedAmbienceHelper_ = std::make_unique<AmbienceHelper>(
        false, audioHolder, playerController, playerSettings,
        gameController && gameController->gameLevel ? gameController->gameLevel->biomeType
                                                    : BiomeTypeEnum::DEFAULT);
    ambienceHelper = ownedAmbienceHelper_.get();
    ownedSfxHelper_ = std::make_unique<SfxHelper>(audioHolder, playerSettings, true);
    sfxHelper = ownedSfxHelper_.get();
  }
  ownedGameEnvironmentHelper_ = std::make_unique<GameEnvironmentHelper>(this);
  gameEnvironmentHelper = ownedGameEnvironmentHelper_.get();
  ownedGameEnterExitHelper_ = std::make_unique<GameEnterExitHelper>(this, mainCamera, canvas);
  gameEnterExitHelper = ownedGameEnterExitHelper_.get();
  ownedGameUiHelper_ = std::make_unique<GameUiHelper>(
      this, gameController ? gameController->tTouchConsumingLayer : nullptr, canvas);
  gameUiHelper = ownedGameUiHelper_.get();
  // The HUD's InitUi has taken the level's move budget.
  ownedEasterEggHelper_ = std::make_unique<GameEasterEggHelper>(this);
  easterEggHelper = ownedEasterEggHelper_.get();
  // The tutorial hand comes last: it needs the level.
  ownedLevelCompleteHelper_ = std::make_unique<GameLevelCompleteHelper>(this);
  levelCompleteHelper = ownedLevelCompleteHelper_.get();
  ownedTutorialHelper_ = std::make_unique<TutorialHelper>(
      gameController ? gameController->tTutorialInGame : nullptr,
      gameController ? gameController->tTutorialUi : nullptr, mainCamera, this);
  tutorialHelper = ownedTutorialHelper_.get();
  tutorialHelper->SetLevel(gameController ? gameController->gameLevel.get() : nullptr);
  Reload();
  InitResourceInfos();
}

// Entities may outlive this object in a scene teardown; they check
// lifetime() before touching it.
GameSharedData::~GameSharedData() = default;

std::unique_ptr<GameSharedData> GameSharedData::GetMapBuilderSharedData() {
  return std::unique_ptr<GameSharedData>(new GameSharedData());
}

void GameSharedData::onStart() {
  frameListeners.forEach([](FrameListener& l) { l.onStart(); });
}

void GameSharedData::onUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onUpdate(); });
  // A finished level whose last fruit is in counts as won, even after a
  // failure (the fruit may land after the moves ran out).
  if ((IsStateSuccess() || IsStateFail()) && fruitsLeft <= 0) SetStateSuccess();
  UpdateLevelFailControl(FrameDeltaTime());
  // Every frame the device's back key is held, the top dialog closes; with
  // none open, an open settings fan folds away.
  if (backKeyHeld && gameUiHelper) {
    GameUiSettingsController* fan = gameUiHelper->gameUiPanels
                                        ? gameUiHelper->gameUiPanels->gameUiSettingsController.get()
                                        : nullptr;
    if (fan && fan->isVisible && gameUiHelper->currentMenu == GameUiHelper::MENU_MAIN) {
      fan->OnSettingsClicked();
    } else {
      gameUiHelper->OnClickMenuClose();
    }
  }
}

void GameSharedData::onFixedUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onFixedUpdate(); });
}

void GameSharedData::onLateUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onLateUpdate(); });
}

void GameSharedData::SetState(int32_t state) {
  currentState = state;
  ResetLevelFailControl();
}

void GameSharedData::SetMovesLeft() {
  if (playerController) currentLevelIndex = playerController->GetCurrentLevelIndex();
  const GameLevel* level = gameController ? gameController->gameLevel.get() : nullptr;
  if (!level) {
    movesLeft = 0;
    return;
  }
  currentBiomePath = level->GetBiomePath();
  movesLeft = level->moveCount;
}

void GameSharedData::DecreaseMove() {
  if (movesLeft > 0) {
    --movesLeft;
  } else if (bonusMovesLeft > 0) {
    --bonusMovesLeft;
  }
  ArmLevelFailControlIfOutOfMoves();
}

void GameSharedData::DecreaseAnimationCount() {
  --animatingObjectCount;
  ArmLevelFailControlIfOutOfMoves();
}

void GameSharedData::ControlLevelFailed() {
  ArmLevelFailControlIfOutOfMoves();
}

void GameSharedData::ArmLevelFailControlIfOutOfMoves() {
  if (GetTotalMovesLeft() > 0 || animatingObjectCount > 0) return;
  failedControlActive = true;
  failedControlTimeLeft = XConst::DURATION_CHECK_LEVEL_FINISHED;
}

void GameSharedData::ResetLevelFailControl() {
  failedControlActive = false;
  failedControlTimeLeft = XConst::DURATION_CHECK_LEVEL_FINISHED;
}

void GameSharedData::UpdateLevelFailControl(float deltaTime) {
  if (!failedControlActive) return;
  // Anything still moving may yet bring the last fruit in; and with no fruit
  // left the level is won, not lost. The next DecreaseAnimationCount re-arms.
  if (IsAnyObjectAnimating() || fruitsLeft <= 0) {
    ResetLevelFailControl();
    return;
  }
  failedControlTimeLeft -= deltaTime;
  if (failedControlTimeLeft > 0) return;
  ResetLevelFailControl();
  if (gameController) {
    gameController->SetFailReason(GameFailReason::NO_MORE_MOVES);
    gameController->OnLevelFailed();
  }
}

float GameSharedData::FrameDeltaTime() {
  engine::Clock* clock = gameController && gameController->node()
                             ? gameController->scene().service<engine::Clock>()
                             : nullptr;
  if (clock) return clock->deltaTime();
  if (!warnedNoClock_) {
    warnedNoClock_ = true;
    VantorUtils::LogWarning("GameSharedData: the scene has no clock, so timed checks stand still");
  }
  return 0;
}

void GameSharedData::OnPlantComplete() {
  if (!IsCurrentStatePlaying()) return;
  if (!PlantController::AreAllPlantsComplete(*this)) return;
  SetStateSuccess();
  ResetSelections();
}

void GameSharedData::OnFinishEnterAnimation() {
  SetStatePlaying();
  ResetSelections();
  if (gameController) gameController->SetTouchEnabled(true);
  if (tutorialHelper) tutorialHelper->ShowLevelStartHand();
  if (gameUiHelper) gameUiHelper->OnFinishEnterAnimation();
  // Plants that completed while the level was entering were not counted
  // then; without this the level could never be won.
  if (!plantControllers.empty()) OnPlantComplete();
  // The interstitial is prepared and the banner shown once the tutorial is
  // over, for a player who bought nothing.
  if (playerController)
    AdPlacements(AdController::GetInstance(), *playerController).OnLevelEnterFinished();
}

void GameSharedData::AddStar() {
  ++starsLeft;
  ++starsTotal;
}

LightController* GameSharedData::getLightController(int id) const {
  const auto it = mapLightControllers.find(id);
  return it == mapLightControllers.end() ? nullptr : it->second;
}

BaseLiquidController* GameSharedData::getLiquidController(int id) const {
  const auto it = mapLiquidControllers.find(id);
  return it == mapLiquidControllers.end() ? nullptr : it->second;
}

void GameSharedData::ResetCollectibleCount() {
  starsTotal = 0;
  starsLeft = 0;
  fruitsTotal = 0;
  fruitsLeft = 0;
}

void GameSharedData::ResetSelections() {
  if (directionController) directionController->ResetSelection();
  if (rotationController) rotationController->ResetSelection();
  // The controls clear the engine's selection too, but not when they are
  // missing from the scene.
  if (gameController && gameController->node()) {
    if (auto* selection = gameController->scene().service<engine::SelectionSystem>())
      selection->deselectAll();
  }
  // After the deselect handlers, which note their entity as the last selected.
  previousSelection = nullptr;
}

void GameSharedData::SpendMove() {
  if (gameUiHelper) {
    gameUiHelper->DecreaseMove();
  } else {
    DecreaseMove();
  }
}

void GameSharedData::InitResourceInfos() {
  engine::Node* holder = gameController ? gameController->tIndicatorHolder : nullptr;
  if (!holder) {
    VantorUtils::LogError("InitResourceInfos: no \"indicators\" object to hold the indicators");
    return;
  }
  // The last load's unused icons would otherwise pile up under the holder
  // with every restart; the ones a board took went with its entity.
  VantorUtils::removeAllChildren(holder);
  resourceIndicatorNodes_ = ResourceIndicator::CreateIndicators(*this, holder);
}

void GameSharedData::ClearResourceInfos() {
  mapResourceInfos.clear();
  resourceIndicatorNodes_.clear();
}

engine::Node* GameSharedData::GetResourceIndicatorNode(int id) const {
  const auto it = resourceIndicatorNodes_.find(id);
  return it == resourceIndicatorNodes_.end() ? nullptr : it->second;
}

int32_t GameSharedData::GetLevelIndex() const {
  const GameLevel* level = gameController ? gameController->gameLevel.get() : nullptr;
  return level ? level->GetLevelIndex() : -1;
}

void GameSharedData::RecordMove(engine::Vec3 cell, const std::string& action) {
  playedMoves.push_back(std::to_string(std::lround(cell.x)) + "," +
                        std::to_string(std::lround(cell.z)) + ":" + action);
}

int32_t GameSharedData::GetCollectedStarCount() const {
  return std::min(XConst::MAX_STAR_COUNT, bonusMovesLeft + starsTotal - starsLeft);
}

void GameSharedData::Reload() {
  // Every level is worth three stars: those on the board, the rest as bonus moves.
  bonusMovesLeft = starsTotal < XConst::MAX_STAR_COUNT ? XConst::MAX_STAR_COUNT - starsTotal : 0;
  // The HUD shows "+" and the bonus moves, the environment starts its light
  // rays and the HUD resets its star slots. Then the frame listeners, each
  // once: the HUD, the tutorial hand and the level-complete sequencer (the
  // HUD's panels add the life status checker and the life-gain animation
  // themselves). A component the play state lacks is skipped.
  if (gameUiHelper) gameUiHelper->InitUi();
  if (gameEnvironmentHelper) gameEnvironmentHelper->ShowGodRay();
  if (gameUiHelper) gameUiHelper->gameUiCollectiblesHelper->Reset();
  AddFrameListener(gameUiHelper);
  AddFrameListener(tutorialHelper);
  AddFrameListener(levelCompleteHelper);
}

}  // namespace tarsel
