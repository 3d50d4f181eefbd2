#include "game/Scripts/Menu/MenuSharedData.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Monetize/AdController.h"
#include "game/Scripts/Menu/CameraScroller.h"
#include "game/Scripts/Menu/LandingMenuUiHelper.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuEnterExitHelper.h"
#include "game/Scripts/Menu/MenuEnvironmentHelper.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Menu/RoadMapMenuUiHelper.h"
#include "game/Scripts/Network/InitResponse.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"
#include "game/profile/LifeGainAnimation.h"
#include "game/profile/LifeStatusChecker.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

MenuSharedData::MenuSharedData(engine::Node* canvasNode, MenuController* controller,
                               engine::Node* camera, engine::Node* audioHolder)
    : canvas(canvasNode), mainCamera(camera), menuController(controller) {
  isLandingPageActive = GamePreferences::Get().getInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 0) == 1;
  playerController = &PlayerController::GetInstance();
  playerSettings = playerController->GetPlayerSettings();
  ownedEnvironmentHelper_ = std::make_unique<MenuEnvironmentHelper>(this);
  menuEnvironmentHelper = ownedEnvironmentHelper_.get();
  ownedEnterExitHelper_ = std::make_unique<MenuEnterExitHelper>(this, canvas);
  menuEnterExitHelper = ownedEnterExitHelper_.get();
  if (audioHolder) {
    ownedSfxHelper_ = std::make_unique<SfxHelper>(audioHolder, playerSettings, false);
    sfxHelper = ownedSfxHelper_.get();
    ownedAmbienceHelper_ = std::make_unique<AmbienceHelper>(true, audioHolder, playerController,
                                                            playerSettings, BiomeTypeEnum::DEFAULT);
    ambienceHelper = ownedAmbienceHelper_.get();
    ambienceHelper->InitAudioHelper();
  }
  ownedLifeStatusChecker_ = std::make_unique<LifeStatusChecker>(canvas, *playerController);
  lifeStatusChecker = ownedLifeStatusChecker_.get();
  // The reveal starts before the first dialog opens over it.
  menuEnterExitHelper->performEnterAnimations(nullptr);
  ownedUiHelper_ = std::make_unique<MenuUiHelper>(this, canvas);
  menuUiHelper = ownedUiHelper_.get();
  engine::Node* lifeIcon =
      menuUiHelper->roadMapMenuUiHelper ? menuUiHelper->roadMapMenuUiHelper->tLifeIcon : nullptr;
  ownedLifeGainAnimation_ = std::make_unique<LifeGainAnimation>(camera, sfxHelper, lifeIcon, false);
  lifeGainAnimation = ownedLifeGainAnimation_.get();
  menuUiHelper->InitMenuUiHelper();
  frameListeners.add(lifeStatusChecker);
  frameListeners.add(lifeGainAnimation);
  adController = &AdController::GetInstance();
  // The splash stores the service's answer, which may switch ads off.
  if (auto init = FileController::Read<InitResponse>(XConst::KEY_INIT_RESPONSE))
    adController->SetAdsEnabled(init->isAdEnabled);
  if (CameraScroller* scroller = camera ? camera->getComponent<CameraScroller>() : nullptr)
    scroller->SetSharedData(
        [this] { return menuUiHelper && menuUiHelper->IsCurrentMenuMain() && IsRoadMapShown(); });
}

MenuSharedData::~MenuSharedData() {
  // The dialogs go first: they leave the lists the others own.
  ownedUiHelper_.reset();
  menuUiHelper = nullptr;
}

void MenuSharedData::OnFixedUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onFixedUpdate(); });
}

void MenuSharedData::OnUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onUpdate(); });
  if (menuUiHelper) menuUiHelper->OnUpdate();
  if (backKeyHeld && menuUiHelper) menuUiHelper->OnClickMenuClose();
}

void MenuSharedData::OnLateUpdate() {
  frameListeners.forEach([](FrameListener& l) { l.onLateUpdate(); });
}

void MenuSharedData::StartGame() {
  if (currentState == STATE_OUTRO) return;
  currentState = STATE_OUTRO;
  if (sfxHelper) sfxHelper->PlayGameStart();
  if (menuEnterExitHelper) {
    menuEnterExitHelper->performExitAnimations(nullptr);
  } else {
    OnFinishExitAnimation();
  }
}

void MenuSharedData::OnFinishExitAnimation() {
  engine::Node* anchor = canvas ? canvas : mainCamera;
  auto* switcher = anchor ? anchor->scene().service<SceneSwitcher>() : nullptr;
  if (switcher) switcher->request(XConst::SCENE_GAMEPLAY);
}

void MenuSharedData::OnFinishEnterAnimation() {
  if (currentState != STATE_IDLE_ROADMAP && currentState != STATE_OUTRO)
    currentState = STATE_IDLE_LANDING;
}

}  // namespace tarsel
