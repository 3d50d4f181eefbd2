#include "game/Scripts/GameController/GameController.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/light/XLayers.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "game/Monetize/AdController.h"
#include "game/Monetize/AdPlacements.h"
#include "game/Scripts/Analytics/FirebaseEvent.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/GameEnterExitHelper.h"
#include "game/Scripts/GameController/GameLevelCompleteHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/MapCenterController.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/devtools/GameDevHelper.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/devtools/ObjectVisibilityController.h"
#include "game/effects/GameEasterEggHelper.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/FPSDisplay.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelUtils.h"
#include "game/level/WorldGenerator.h"
#include "game/profile/LifeStatusChecker.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

engine::Node* find(engine::Node* parent, std::string_view name) {
  return TransformExtensions::FindChildByName(parent, name);
}

// The control that lives on `holder`, made there when the scene did not
// bring one; null without the object.
template <class Control>
Control* controlOn(engine::Node* holder) {
  if (!holder) return nullptr;
  if (auto* control = holder->getComponent<Control>()) return control;
  return holder->addComponent<Control>();
}

}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::onStart() {
  FindSceneObjects();
  mapCenterController = controlOn<MapCenterController>(tMapCenter);
  if (mapCenterController) mapCenterController->SetTouchSwitch(tTouchInput);
  scene().setService<ResourceBoardHintTargets>(&hintTargets_);
  // The board's own touch layer is off after a win, so the skip listens to
  // the screen itself.
  if (auto* touch = scene().service<engine::TouchInput>())
    skipTapHandle_ = touch->onTap([this](const engine::Finger&) { OnTapWhileDialogPending(); });
  // Beams must not touch one another: a straight-back reflection would cut
  // the segment that made it.
  if (auto* world = scene().service<engine::PhysicsWorld>()) XLayers::ApplyLayerCollisions(*world);
  // The canvas draws in screen space and needs no camera here; the reminders
  // are the window's (GameWindow), so a headless run schedules none.
  playerController = &PlayerController::GetInstance();
  SpendLife();
  // The solver's maps start empty. A level from the map editor, when its
  // object is present, takes the place of the profile's level.
  LoadLevel(playerController->GetCurrentLevelIndex());
  sharedData = std::make_unique<GameSharedData>(this, playerController, mainCamera, canvas);
  // The shared controls, before the board: every entity the builder makes
  // takes them from the play state.
  sharedData->directionController = controlOn<DirectionController>(tDirection);
  sharedData->rotationController = controlOn<RotationController>(tRotation);
  if (sharedData->directionController)
    sharedData->directionController->Initialize(sharedData.get());
  if (sharedData->rotationController) sharedData->rotationController->Initialize(sharedData.get());
  if (sharedData->gameEnterExitHelper && sharedData->gameEnterExitHelper->cameraZoom)
    sharedData->gameEnterExitHelper->cameraZoom->SetTouchSwitch(tTouchInput);
  SetEnterMapSize();
  ApplyFramePacing();
  GenerateBoard();
  sharedData->Reload();
  // Its end is what starts play.
  StartEnterSequence();
  if (VantorConst::IsDevelopmentEnabled) OpenDeveloperTools();
  FirebaseEvent::GetInstance().SendLevelStartEvent(playerController->GetCurrentLevelIndex() + 1);

  // Once before the first frame (full screen and the reminders come with the
  // platform layer).
  sharedData->onStart();
}

void GameController::OpenDeveloperTools() {
  // The overlay brings a canvas of its own, so it hangs beside the scene's
  // canvas rather than under it.
  engine::Node* root = scene().find(GO_ROOT);
  engine::Node* holder = root ? root->createChild("FPSDisplay") : scene().createNode("FPSDisplay");
  fpsDisplay = holder->addComponent<FPSDisplay>();
  objectList = ObjectVisibilityController::Install(root ? *root : *holder);
  if (canvas) devHelper = std::make_unique<GameDevHelper>(canvas, this);
}

void GameController::SetEnterMapSize() {
  if (sharedData && sharedData->gameEnterExitHelper)
    sharedData->gameEnterExitHelper->SetMapSize(
        gameLevel ? static_cast<float>(gameLevel->GetMapSize()) : 0.0f);
}

void GameController::StartEnterSequence() {
  if (!sharedData) return;
  if (sharedData->gameEnterExitHelper) {
    sharedData->gameEnterExitHelper->performEnterAnimations(nullptr);
  } else {
    sharedData->OnFinishEnterAnimation();
  }
}

void GameController::onFixedUpdate() {
  if (sharedData) sharedData->onFixedUpdate();
}

void GameController::onUpdate() {
  if (sharedData) sharedData->onUpdate();
}

void GameController::onLateUpdate() {
  if (sharedData) sharedData->onLateUpdate();
}

void GameController::onDestroy() {
  // Its entries must not call a controller that is gone.
  devHelper.reset();
  skipTapHandle_.remove();
  // Scheduled calls hold this object; none may run after it is gone.
  if (auto* scheduler = scene().service<engine::Scheduler>()) scheduler->cancelAll(this);
  // The level's banner goes with its scene.
  AdPlacements(AdController::GetInstance(), PlayerController::GetInstance())
      .OnLevelSceneDestroyed();
  if (scene().service<ResourceBoardHintTargets>() == &hintTargets_)
    scene().setService<ResourceBoardHintTargets>(nullptr);
}

void GameController::FindSceneObjects() {
  engine::Node* root = scene().find(GO_ROOT);
  if (!root) engine::Log::warning("Couldnt find child with name " + std::string(GO_ROOT));
  // Objects "beside" the controller hang from its parent (the controller may
  // also sit on a root of its own, then they are searched under it).
  engine::Node* home = node()->parent() ? node()->parent() : node();

  canvas = find(root, XConst::GO_CANVAS);
  tMapCenter = find(root, XConst::GO_MAP_CENTER);
  mainCamera = find(tMapCenter, XConst::GO_MAIN_CAMERA);
  tAudioHolder = find(mainCamera, GO_AUDIO_HOLDER);
  tMap = find(home, GO_PREFAB_MAP);
  // Optional: only developer scenes carry the editor.
  tMapEditor = VantorUtils::findChildByName(home, GO_PREFAB_MAP_EDITOR);
  tAgents = find(home, GO_AGENTS);
  tPlatforms = find(tMap, GO_PLATFORMS);
  tWalls = find(tMap, GO_WALLS);
  tLiquids = find(tMap, GO_LIQUIDS);
  tEntities = find(tMap, GO_ENTITIES);
  tIndicatorHolder = find(tMap, GO_INDICATORS);
  tLights = find(tMap, GO_LIGHTS);
  tDirection = find(tMap, XConst::GO_DIRECTION);
  tTouchConsumingLayer = find(tMap, GO_TOUCH_CONSUMING_LAYER);
  tRotation = find(tMap, XConst::GO_ROTATION);
  tDialogs = find(canvas, GO_DIALOGS);
  tTouchInput = find(root, GO_TOUCH_INPUT);
  tEasterEggs = find(tMap, GO_EASTER_EGGS);
  tVfxNonSelectable = find(tMap, GO_NON_SELECTABLE_VFX);
  tVfxStars = find(tMapCenter, GO_VFX_STARS);
  tVfxLevelSuccess = find(tMapCenter, GO_VFX_LEVEL_SUCCESS);
  tTutorialInGame = find(tMap, GO_TUTORIAL_HAND);
  tTutorialUi = find(mainCamera, GO_TUTORIAL_HAND);
}

void GameController::SpendLife() {
  // No effect while the tutorial runs; a completed level gives it back.
  if (playerController) playerController->DecreaseLife();
  // The life display holds the record between steps: it must read the spent life.
  if (sharedData && sharedData->lifeStatusChecker)
    sharedData->lifeStatusChecker->ReloadPlayerLife();
}

void GameController::LoadLevel(int levelIndex) {
  // A developer's editor may hand over its stored custom map; the editor's
  // own board then goes out of sight.
  if (MapBuilderScript* editor =
          tMapEditor ? tMapEditor->getComponent<MapBuilderScript>() : nullptr) {
    if ((gameLevel = editor->GetLevelFromJson())) {
      editor->SetActive(false);
      return;
    }
  }
  std::string error;
  gameLevel = LevelUtils::GetLevel(levelIndex, &error);
  if (gameLevel) return;
  // The number in the message is the file's: index + 1.
  engine::Log::error("GameController: level " + std::to_string(levelIndex + 1) +
                     (error.empty() ? " has no level file" : " could not be read: " + error) +
                     "; the board stays empty");
}

void GameController::ApplyFramePacing() {
  auto* clock = scene().service<engine::Clock>();
  if (!clock || !playerController) return;
  const bool powerSave = playerController->GetPlayerSettings().powerSaveMode == 1;
  clock->setTargetFrameRate(powerSave ? 30 : 60);
  clock->setVSyncCount(powerSave ? 2 : 1);
}

void GameController::GenerateBoard() {
  if (!gameLevel || !sharedData) return;
  WorldGenerator::GenerateWorld(*sharedData, tMapCenter, tPlatforms, tWalls, tEntities, *gameLevel,
                                tLights);
}

void GameController::SetTouchEnabled(bool enabled) {
  if (tTouchInput) tTouchInput->setActive(enabled);
}

void GameController::OnLevelCompleted() {
  if (!sharedData) return;
  auto* scheduler = scene().service<engine::Scheduler>();
  // One chain of retries at most, however often the HUD calls.
  if (scheduler) scheduler->cancel(this, METHOD_CHECK_LEVEL_COMPLETE);
  if (sharedData->IsAnyObjectAnimating()) {
    if (!scheduler) {
      engine::Log::error(
          "GameController: no scheduler to wait for the animations; the level "
          "completion is dropped");
      return;
    }
    scheduler->invoke(this, std::string(METHOD_CHECK_LEVEL_COMPLETE), DELAY_RETRY_LEVEL_COMPLETE,
                      [this] { OnLevelCompleted(); });
    return;
  }
  SetTouchEnabled(false);
  if (sharedData->ambienceHelper) sharedData->ambienceHelper->PauseMusic();
  if (sharedData->sfxHelper) sharedData->sfxHelper->PlayLevelSuccess();
  if (sharedData->levelCompleteHelper) {
    sharedData->levelCompleteHelper->OnLevelComplete([this] { OnLevelCompleteSequenceFinished(); });
  } else {
    OnLevelCompleteSequenceFinished();
  }
}

void GameController::OnLevelCompleteSequenceFinished() {
  // The success camera move (3 s) ends in the fireworks.
  if (sharedData) {
    GameLevelCompleteHelper* complete = sharedData->levelCompleteHelper;
    auto launch = [complete] {
      if (complete) complete->LaunchFireworks();
    };
    if (sharedData->gameEnterExitHelper) {
      sharedData->gameEnterExitHelper->PerformLevelSuccessExitAnimation(launch);
    } else {
      launch();
    }
  }
  auto* scheduler = scene().service<engine::Scheduler>();
  if (!scheduler) {
    engine::Log::error("GameController: no scheduler for the success dialog");
    return;
  }
  successDialogPending_ = true;
  scheduler->invoke(this, std::string(METHOD_SHOW_SUCCESS_DIALOG), DELAY_SHOW_SUCCESS_DIALOG,
                    [this] { ShowLevelSuccessDialog(); });
}

void GameController::OnTapWhileDialogPending() {
  if (!successDialogPending_) return;
  if (auto* scheduler = scene().service<engine::Scheduler>())
    scheduler->cancel(this, METHOD_SHOW_SUCCESS_DIALOG);
  ShowLevelSuccessDialog();
}

void GameController::ShowLevelSuccessDialog() {
  successDialogPending_ = false;
  if (!sharedData) return;
  OpenedDialog dialog;
  dialog.kind = OpenedDialog::Kind::LevelSuccess;
  dialog.totalFruits = sharedData->fruitsTotal;
  dialog.collectedFruits = sharedData->fruitsTotal - sharedData->fruitsLeft;
  dialog.totalStars = XConst::MAX_STAR_COUNT;
  dialog.collectedStars = sharedData->GetCollectedStarCount();
  openedDialogs.push_back(dialog);
  if (sharedData->gameUiHelper)
    sharedData->gameUiHelper->OnClickSuccess(dialog.totalFruits, dialog.collectedFruits,
                                             dialog.totalStars, dialog.collectedStars);
  if (playerController && playerController->IsTutorialFinished())
    AdController::GetInstance().ShowInterstitial();
  FirebaseEvent::GetInstance().SendLevelSuccessEvent(sharedData->GetTotalMovesLeft(),
                                                     sharedData->starsTotal, sharedData->starsLeft);
}

void GameController::OnLevelFailed() {
  if (!sharedData) return;
  sharedData->ResetSelections();
  OpenedDialog dialog;
  dialog.kind = OpenedDialog::Kind::LevelFailed;
  dialog.failReason = failReason;
  openedDialogs.push_back(dialog);
  if (sharedData->gameUiHelper) sharedData->gameUiHelper->OnClickLevelFailed(failReason);
  sharedData->SetStateFail();
  if (playerController && playerController->IsTutorialFinished() &&
      !playerController->IsPlayerPurchased())
    AdController::GetInstance().ShowInterstitial();
  FirebaseEvent::GetInstance().SendLevelFailEvent();
}

void GameController::ReloadMap(int level) {
  engine::Log::info("Reload map " + std::to_string(level));
  if (!sharedData) return;
  // What waited for the level that is left must not reach the new one.
  if (auto* scheduler = scene().service<engine::Scheduler>()) {
    scheduler->cancel(this, METHOD_CHECK_LEVEL_COMPLETE);
    scheduler->cancel(this, METHOD_SHOW_SUCCESS_DIALOG);
  }
  successDialogPending_ = false;
  for (engine::Node* container : {tWalls, tPlatforms, tLiquids, tEntities, tLights})
    Clear(container);
  if (tVfxStars) {
    for (engine::Node* vfx : tVfxStars->children()) {
      if (!vfx->activeSelf()) continue;
      vfx->setActive(false);
      for (engine::Node* part : vfx->children())
        part->setActive(false);
    }
  }
  if (tVfxLevelSuccess) {
    for (engine::Node* vfx : tVfxLevelSuccess->children())
      if (vfx->activeSelf()) vfx->setActive(false);
  }
  SpendLife();
  // Before the count goes to 0: a running enter move gives back its hold.
  if (sharedData->gameEnterExitHelper) sharedData->gameEnterExitHelper->StopCameraMoves();
  sharedData->ResetAnimationCount();
  sharedData->ResetCollectibleCount();
  sharedData->ResetSelections();
  sharedData->ClearLights();
  sharedData->entityList.clear();
  sharedData->playedMoves.clear();
  sharedData->ClearResourceInfos();
  sharedData->mapLensControllers.clear();
  sharedData->mapIceControllers.clear();
  sharedData->mapLiquidControllers.clear();
  sharedData->plantControllers.clear();
  sharedData->fruitControllers.clear();
  sharedData->starControllers.clear();
  sharedData->frameListeners.clear();
  sharedData->InitResourceInfos();
  // The life display would reload here.
  LoadLevel(level);
  sharedData->SetMovesLeft();
  if (sharedData->easterEggHelper) sharedData->easterEggHelper->Reload();
  if (sharedData->tutorialHelper) sharedData->tutorialHelper->SetLevel(gameLevel.get());
  SetEnterMapSize();
  GenerateBoard();
  sharedData->SetStatePlaying();
  // Its end switches touch back on.
  StartEnterSequence();
  if (sharedData->gameUiHelper) sharedData->gameUiHelper->InitUi();
  if (sharedData->ambienceHelper) sharedData->ambienceHelper->ResumeMusic();
  if (sharedData->levelCompleteHelper) sharedData->levelCompleteHelper->Init();
  sharedData->Reload();
  FirebaseEvent::GetInstance().SendLevelStartEvent(level + 1);
}

void GameController::Clear(engine::Node* t) {
  if (!t) return;
  // Last first; a child's own clean-up may take siblings with it, so
  // re-read the count each time.
  while (t->childCount() > 0) {
    const size_t before = t->childCount();
    scene().destroyImmediate(t->child(before - 1));
    if (t->childCount() >= before) break;
  }
}

}  // namespace tarsel
