#include "game/devtools/GameDevHelper.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/StarController.h"
#include "game/devtools/DevToolController.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/XConst.h"
#include "game/profile/LifeStatusChecker.h"
#include "game/profile/NotificationController.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

GameDevHelper::GameDevHelper(engine::Node* canvas, GameController* controller)
    : gameController(controller) {
  devToolController = DevToolController::getNewInstance(canvas);
  if (devToolController) panelLifetime_ = devToolController->lifetime();
  initializeDevTool(canvas);
}

GameDevHelper::~GameDevHelper() {
  if (!panelLifetime_.expired()) devToolController->ForgetListener(this);
}

void GameDevHelper::initializeDevTool(engine::Node*) {
  if (!devToolController) return;
  struct Entry {
    int id;
    const char* label;
  };
  for (const Entry& e :
       {Entry{DEV_ITEM_OPEN_MENU, "Open Menu"}, Entry{DEV_ITEM_PREV_LEVEL, "Prev Level"},
        Entry{DEV_ITEM_NEXT_LEVEL, "Next Level"}, Entry{DEV_ITEM_RESTART_LEVEL, "Restart Level"},
        Entry{DEV_ITEM_ZERO_LIFE, "Zero Life"}, Entry{DEV_ITEM_PICK_STARS, "Pick Stars"},
        Entry{DEV_ITEM_FINISH_LEVEL, "Finish Level"}, Entry{DEV_ITEM_FAIL_LEVEL, "Fail Level"},
        Entry{DEV_ITEM_SEND_PUSH, "Send Push In 5 Secs"}}) {
    devToolController->addNewDevToolItem(
        std::make_unique<DevToolItem>(e.id, e.label, DevToolType::BUTTON, false, this));
  }
}

void GameDevHelper::onDevToolClicked(DevToolItem& item) {
  if (!gameController) return;
  PlayerController& player = PlayerController::GetInstance();
  GameSharedData* shared = gameController->sharedData.get();
  switch (item.getItemId()) {
    case DEV_ITEM_OPEN_MENU:
      LoadScene(XConst::SCENE_MAIN_MENU);
      break;
    case DEV_ITEM_PREV_LEVEL:
      ChangeLevel(-1);
      break;
    case DEV_ITEM_NEXT_LEVEL:
      ChangeLevel(+1);
      break;
    case DEV_ITEM_RESTART_LEVEL:
      ReloadActiveScene();
      break;
    case DEV_ITEM_ZERO_LIFE:
      for (int i = 0; i < 5; ++i)
        player.DecreaseLife();
      if (shared && shared->lifeStatusChecker) shared->lifeStatusChecker->ReloadPlayerLife();
      break;
    case DEV_ITEM_PICK_STARS:
      CompleteAll(true);
      break;
    case DEV_ITEM_FINISH_LEVEL:
      CompleteAll(false);
      break;
    case DEV_ITEM_FAIL_LEVEL:
      gameController->SetFailReason(GameFailReason::NO_MORE_MOVES);
      gameController->OnLevelFailed();
      break;
    case DEV_ITEM_SEND_PUSH:
      if (!notifications_) {
        notifications_ = std::make_unique<NotificationController>();
        notifications_->Initialize(&engine::PlatformServices::shared().notifications());
      }
      notifications_->SendTestPush();
      break;
    default:
      break;
  }
}

void GameDevHelper::LoadScene(std::string_view sceneName) {
  auto* switcher = gameController->scene().service<SceneSwitcher>();
  if (!switcher) {
    engine::Log::warning("GameDevHelper: nothing here loads scenes; " + std::string(sceneName) +
                         " stays unloaded");
    return;
  }
  switcher->request(sceneName);
}

void GameDevHelper::ReloadActiveScene() {
  LoadScene(XConst::SCENE_GAMEPLAY);
}

void GameDevHelper::ChangeLevel(int step) {
  PlayerController& player = PlayerController::GetInstance();
  const int index = player.GetCurrentLevelIndex() + step;
  // There is no level before the first.
  if (index < 0) {
    engine::Log::warning("GameDevHelper: no level before the first; staying on level 1");
    return;
  }
  player.SetCurrentLevelIndex(index);
  ReloadActiveScene();
}

void GameDevHelper::CompleteAll(bool stars) {
  GameSharedData* shared = gameController->sharedData.get();
  if (!shared) return;
  // Copies: a completion may change the lists it came from.
  if (stars) {
    const std::vector<StarController*> list = shared->starControllers;
    for (StarController* star : list)
      if (star && star->GetCurrentState() == BasePlantController::STATE_IDLE)
        star->OnReceiveAllResources();
  } else {
    const std::vector<PlantController*> list = shared->plantControllers;
    for (PlantController* plant : list)
      if (plant && plant->GetCurrentState() == BasePlantController::STATE_IDLE)
        plant->OnReceiveAllResources();
  }
  shared->OnPlantComplete();
}

}  // namespace tarsel
