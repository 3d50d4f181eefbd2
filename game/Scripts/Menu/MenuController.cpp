#include "game/Scripts/Menu/MenuController.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "game/Monetize/AdController.h"
#include "game/Scripts/Menu/MenuEnterExitHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/FPSDisplay.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"
#include "game/profile/LifeStatusChecker.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

MenuController::MenuController() = default;
MenuController::~MenuController() = default;

void MenuController::onStart() {
  canvas = scene().find(XConst::GO_CANVAS);
  tCamera = scene().find(XConst::GO_MAIN_CAMERA);
  cam = tCamera ? tCamera->getComponent<engine::Camera>() : nullptr;
  tAudioHolder = VantorUtils::findChildByName(tCamera, GO_AUDIO_HOLDER);
  sharedData = std::make_unique<MenuSharedData>(canvas, this, tCamera, tAudioHolder);
  ApplyFramePacing(scene(), sharedData->playerSettings.powerSaveMode);
  if (VantorConst::IsDevelopmentEnabled) {
    fpsDisplay = FPSDisplay::AddTo(scene());
    if (canvas) devHelper = std::make_unique<MenuDevHelper>(canvas, this);
  }
}

void MenuController::PlayExitFade() {
  // The cover alone: nothing is loaded after it.
  if (sharedData && sharedData->menuEnterExitHelper)
    sharedData->menuEnterExitHelper->performExitAnimations([] {});
}

void MenuController::ReloadLifeChecker() {
  if (sharedData && sharedData->lifeStatusChecker)
    sharedData->lifeStatusChecker->ReloadPlayerLife();
}

void MenuController::ShowCoins(int) {
  // The counter reads the stored inventory, which the panel has just written.
  if (sharedData && sharedData->menuUiHelper)
    sharedData->menuUiHelper->UpdateUiWithInventory(PlayerController::GetInstance().GetInventory());
}

void MenuController::ApplyFramePacing(engine::Scene& scene, int powerSaveMode) {
  auto* clock = scene.service<engine::Clock>();
  if (!clock) return;
  const bool powerSave = powerSaveMode == 1;
  clock->setTargetFrameRate(powerSave ? 30 : 60);
  clock->setVSyncCount(powerSave ? 2 : 1);
}

void MenuController::onFixedUpdate() {
  if (sharedData) sharedData->OnFixedUpdate();
}

void MenuController::onUpdate() {
  if (sharedData) sharedData->OnUpdate();
}

void MenuController::onLateUpdate() {
  if (sharedData) sharedData->OnLateUpdate();
}

void MenuController::OnLevelSelected(int level) {
  if (!sharedData || !sharedData->menuUiHelper) return;
  MenuUiHelper& ui = *sharedData->menuUiHelper;
  if (PlayerController::GetInstance().GetPlayerLife().remainingLife >= 1) {
    ui.OnClickLevel(level);
  } else {
    ui.SetCurrentMenu(MenuUiHelper::MENU_NO_LIFE, ui.currentMenu, true);
  }
}

void MenuController::onDestroy() {
  if (auto* scheduler = scene().service<engine::Scheduler>()) scheduler->cancelAll(this);
  // The scene ends: its banner goes with it.
  AdController::GetInstance().OnDestroy();
  devHelper.reset();
  sharedData.reset();
}

}  // namespace tarsel
