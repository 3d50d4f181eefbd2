#include "game/Scripts/GameController/Ui/GameUiHelper.h"

#include <string>

#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "game/Scripts/GameController/Ui/LevelFailedDialog.h"
#include "game/Scripts/GameController/Ui/LevelSuccessDialog.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/MessageDialogController.h"
#include "game/kit/PostprocessingBlur.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/level/GameLevel.h"

namespace tarsel {

// The order of the steps matters. The collectibles part must exist before
// SetCollectionTouchLayerState, which uses it without a null check, and the panels must exist
// before InitUi, which registers their frame listeners.
GameUiHelper::GameUiHelper(GameSharedData* shared, engine::Node* collectionTouchLayer,
                           engine::Node* canvasNode)
    : sharedData(shared), tCollectionTouchLayer(collectionTouchLayer), canvas(canvasNode) {
  tGuiTop = TransformExtensions::FindChildByName(canvas, "GuiTop");
  tGuiBottom = TransformExtensions::FindChildByName(canvas, "GuiBottom");
  // The texts and the fruit icon are optional: a scene without them still
  // plays, it only shows less.
  txtLevelInfo = VantorUtils::findChildByName(tGuiTop, "TxtLevel");
  txtMovesLeft = TransformExtensions::FindChildByName(tGuiTop, "TxtMovesLeft");
  txtBonusMovesLeft = VantorUtils::findChildByName(tGuiTop, "TxtBonusMovesLeft");
  rectFruitIcon = VantorUtils::findChildByName(tGuiTop, "FxFlareIcon");
  rectStarParent = TransformExtensions::FindChildByName(tGuiTop, "StarsParent");
  animMovesLeft = MovesPulse();
  engine::Node* camera = sharedData ? sharedData->mainCamera : nullptr;
  tFruitCollectionTarget = TransformExtensions::FindChildByName(camera, "FruitCollectionTarget");
  tStarCollectionTarget = TransformExtensions::FindChildByName(camera, "StarCollectionTarget");
  gameUiCollectiblesHelper = std::make_unique<GameUiCollectiblesHelper>(
      sharedData, tGuiTop, tGuiBottom, camera, tCollectionTouchLayer);
  SetCollectionTouchLayerState(false);
  // The dialogs are optional: a scene without them plays, it only shows no result.
  engine::Node* dialogs = VantorUtils::findChildByName(canvas, "Dialogs");
  tLevelFailedDialog = VantorUtils::findChildByName(dialogs, "DialogLevelFailed");
  tLevelSuccessDialog = VantorUtils::findChildByName(dialogs, "DialogLevelSuccess");
  tConfirmExitDialog = VantorUtils::findChildByName(dialogs, "DialogConfirmExit");
  tNoLifeDialog = VantorUtils::findChildByName(dialogs, "MenuNoLife");
  tMarketDialog = VantorUtils::findChildByName(dialogs, "MenuMarket");
  imgBlurBg = VantorUtils::findChildByName(dialogs, "ImgBlackBg");
  // The templates go in before InitUi runs, because InitUi hands these same nodes to the dialog
  // classes.
  FillFromTemplate(tLevelFailedDialog, PREFAB_LEVEL_FAILED_DIALOG);
  FillFromTemplate(tLevelSuccessDialog, PREFAB_LEVEL_SUCCESS_DIALOG);
  // The blur is set up only when the backdrop was found. CloseMenu relies on this: once it has
  // tested the blur, it reaches the scene through imgBlurBg without another check.
  if (camera && imgBlurBg) {
    // The camera's blur paints the captured board into the backdrop.
    postprocessingBlur = camera->getComponent<PostprocessingBlur>();
    if (!postprocessingBlur) postprocessingBlur = camera->addComponent<PostprocessingBlur>();
    postprocessingBlur->rawImage = imgBlurBg->getComponent<engine::Image>();
  }
  if (imgBlurBg) {
    // The fades in OpenMenu and CloseMenu act on this group, so one is added when the backdrop
    // came without it.
    imgBlurCanvasGroup = imgBlurBg->getComponent<engine::OpacityGroup>();
    if (!imgBlurCanvasGroup) imgBlurCanvasGroup = imgBlurBg->addComponent<engine::OpacityGroup>();
  }
  gameUiPanels = std::make_unique<GameUiPanels>(*this);
  InitUi();
}

// Defined here, where the dialog and panel classes are complete; the header only declares them,
// and unique_ptr needs the full type to delete its object.
GameUiHelper::~GameUiHelper() = default;

void GameUiHelper::RefreshLifeStatusChecker() {
  // gameUiPanels is still null while the panels' own constructor runs with a reference to this
  // object, so a call made back from there does nothing.
  if (gameUiPanels) gameUiPanels->RefreshLifeStatusChecker();
}

void GameUiHelper::OnGainLife() {
  if (gameUiPanels) gameUiPanels->OnGainLife();
}

void GameUiHelper::FillFromTemplate(engine::Node* dialog, std::string_view path) {
  // A scene may author the dialog in place; only an empty object is filled.
  if (!dialog || dialog->childCount() > 0) return;
  auto* resources = dialog->scene().service<engine::Resources>();
  if (!resources) return;
  // Read before the content goes in and put back at the end, so a dialog that was hidden stays
  // hidden after filling.
  const bool wasActive = dialog->activeSelf();
  engine::Node* content = resources->instantiate(path, *dialog);
  if (!content) return;
  UiExtensions::AdoptTemplateContent(dialog, content);
  dialog->setActive(wasActive);
}

void GameUiHelper::InitUi() {
  const GameLevel* level = sharedData && sharedData->gameController
                               ? sharedData->gameController->gameLevel.get()
                               : nullptr;
  if (sharedData) sharedData->SetMovesLeft();
  if (level) {
    levelText = !level->levelName.empty() ? level->levelName
                                          : "Level " + std::to_string(sharedData->GetLevelIndex());
    UiExtensions::SetText(txtLevelInfo, levelText);
  }
  ShowMoves(sharedData ? sharedData->GetRawMovesLeft() : 0);
  ShowBonusMoves("");
  // Fresh dialogs for the level; the old ones may be running the reload.
  GameLevel* gameLevel = sharedData && sharedData->gameController
                             ? sharedData->gameController->gameLevel.get()
                             : nullptr;
  retiredFailedDialog_ = std::move(levelFailedDialog);
  retiredSuccessDialog_ = std::move(levelSuccessDialog);
  levelFailedDialog =
      std::make_unique<LevelFailedDialog>(tLevelFailedDialog, gameLevel, sharedData, this);
  levelSuccessDialog =
      std::make_unique<LevelSuccessDialog>(tLevelSuccessDialog, gameLevel, sharedData, this);
  // The exit confirmation, market and no-life dialogs belong to the panels
  // (GameUiPanels), which outlive a rebuild.
  menuBackstack.clear();
  // A rebuild empties the play state's listeners; the panels join again.
  if (gameUiPanels) gameUiPanels->RegisterFrameListeners();
}

void GameUiHelper::OnFinishEnterAnimation() {
  const engine::Camera* camera = sharedData && sharedData->mainCamera
                                     ? sharedData->mainCamera->getComponent<engine::Camera>()
                                     : nullptr;
  // Each target moves only if both it and its HUD anchor were found; otherwise it keeps the
  // position the scene gave it.
  if (tFruitCollectionTarget && rectFruitIcon)
    tFruitCollectionTarget->setPosition(UiExtensions::GetUiPositionAsWorldPosition(
        rectFruitIcon, camera, UiExtensions::RENDER_MODE_OVERLAY));
  if (tStarCollectionTarget && rectStarParent)
    tStarCollectionTarget->setPosition(UiExtensions::GetUiPositionAsWorldPosition(
        rectStarParent, camera, UiExtensions::RENDER_MODE_OVERLAY));
  // InitUi blanked this text, so the bonus count first appears here: 3 reads "+3", and a count of
  // 0, or no shared data, reads "+0".
  ShowBonusMoves("+" + std::to_string(sharedData ? sharedData->GetBonusMovesLeft() : 0));
}

void GameUiHelper::GiveExtraMoves(int32_t extraMoveCount) {
  if (!sharedData) return;
  sharedData->AddMoves(extraMoveCount);
  // The combined figure lasts until the next DecreaseMove, which writes the raw count here again
  // and the bonus count in its own text.
  ShowMoves(sharedData->GetTotalMovesLeft());
}

void GameUiHelper::ShowMoves(int32_t moves) {
  movesLeftText = std::to_string(moves);
  UiExtensions::SetText(txtMovesLeft, movesLeftText);
}

// The caller supplies the plus sign, because an empty string is also passed, to blank the counter.
void GameUiHelper::ShowBonusMoves(std::string text) {
  bonusMovesText = std::move(text);
  UiExtensions::SetText(txtBonusMovesLeft, bonusMovesText);
}

void GameUiHelper::SetCollectionTouchLayerState(bool isActive) {
  gameUiCollectiblesHelper->SetCollectionTouchLayerState(isActive);
}

void GameUiHelper::AnimateBonusStars(std::function<void()> onComplete) {
  gameUiCollectiblesHelper->AnimateBonusStars(std::move(onComplete));
}

void GameUiHelper::DecreaseMove() {
  // The pulse comes before the null check, so the counter reacts even when there is no shared data
  // to spend from.
  RestartMovesPulse();
  if (!sharedData) return;
  // Spending comes before both reads, so the two counters show what is left after this move.
  sharedData->DecreaseMove();
  ShowMoves(sharedData->GetRawMovesLeft());
  ShowBonusMoves("+" + std::to_string(sharedData->GetBonusMovesLeft()));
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

void GameUiHelper::OnClickLevelFailed(GameFailReason failReason) {
  // The reason is set before SetCurrentMenu calls Show. If this dialog is already current,
  // SetCurrentMenu returns early and only the reason is updated.
  if (levelFailedDialog) levelFailedDialog->SetFailReason(failReason);
  SetCurrentMenu(MENU_LEVEL_FAILEED, currentMenu, true);
}

void GameUiHelper::OnClickSuccess(int32_t totalFruits, int32_t collectedFruits, int32_t totalStars,
                                  int32_t collectedStars) {
  // The totals go in first, because SetCurrentMenu shows the dialog straight away.
  if (levelSuccessDialog)
    levelSuccessDialog->SetInfo(totalFruits, collectedFruits, totalStars, collectedStars);
  SetCurrentMenu(MENU_SUCCESS, currentMenu, true);
}

void GameUiHelper::OnCLickConfirmExit() {
  SetCurrentMenu(MENU_CONFIRM_EXIT, currentMenu, true);
}

void GameUiHelper::OnClickNoLife() {
  SetCurrentMenu(MENU_NO_LIFE, currentMenu, true);
}

void GameUiHelper::OnClickMarket() {
  // Without a connection the market never becomes current: the player gets a message, and closing
  // it returns to the menu that was open before.
  if (!engine::PlatformServices::shared().reachability().reachable()) {
    OnShowMessageDialog(XStrings::TITLE_NO_CONNECTION, XStrings::MESSAGE_NO_CONNECTION,
                        XStrings::OK);
    return;
  }
  SetCurrentMenu(MENU_MARKET, currentMenu, true);
}

// Pops one entry and goes there without pushing. For example, opening the market from the board
// leaves [0], and a message on top of it leaves [0, 1]; closing the message pops 1, shows the
// market again and leaves [0]. An empty stack leads to MENU_MAIN.
void GameUiHelper::OnClickMenuClose() {
  if (currentMenu == MENU_MAIN) return;
  int32_t next = MENU_MAIN;
  if (!menuBackstack.empty()) {
    next = menuBackstack.back();
    menuBackstack.pop_back();
  }
  SetCurrentMenu(next, currentMenu, false);
}

void GameUiHelper::OnShowMessageDialog(std::string_view title, std::string_view message,
                                       std::string_view positive) {
  OnShowMessageDialog(XConst::DIALOG_ID_MESSAGE, title, message, positive);
}

void GameUiHelper::OnShowMessageDialog(int32_t dialogId, std::string_view title,
                                       std::string_view message, std::string_view positive) {
  MessageDialogController* dialog = MessageDialogController::Get(canvas);
  if (!dialog) return;
  dialog->setTitle(title).setMessage(message).setPositive(positive).setListener(this, dialogId);
  dialog->show();
  // The dialog has already shown itself, so this call records it on the stack and closes the menu
  // beneath. A second message while one is current pushes nothing, so a single close still leads
  // back.
  SetCurrentMenu(MENU_MESSAGE, currentMenu, true);
}

// Both buttons end here, so the positive and negative answers have the same effect.
void GameUiHelper::OnMessageDialogClosed(int32_t dialogId) {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
  // The stack is unwound before the scene change is requested, so the message is no longer the
  // current menu by then.
  OnClickMenuClose();
  if (dialogId == XConst::DIALOG_ID_NO_MORE_LEVEL) LoadMenuScene();
}

void GameUiHelper::onDialogPositive(int32_t dialogId) {
  OnMessageDialogClosed(dialogId);
}

void GameUiHelper::onDialogNegative(int32_t dialogId) {
  OnMessageDialogClosed(dialogId);
}

// Asking for the current menu does nothing, which keeps duplicates off the stack. Otherwise the
// push comes first, because OpenMenu may edit the stack, and currentMenu changes last, so code run
// by the show and hide steps still reads the old value.
void GameUiHelper::SetCurrentMenu(int32_t menuToBeCurrent, int32_t menuToBePrevious,
                                  bool shouldAddIntoBackstack) {
  if (menuToBeCurrent == currentMenu) return;
  if (shouldAddIntoBackstack) menuBackstack.push_back(menuToBePrevious);
  OpenMenu(menuToBeCurrent, menuToBePrevious);
  CloseMenu(menuToBePrevious, menuToBeCurrent);
  currentMenu = menuToBeCurrent;
}

void GameUiHelper::OpenMenu(int32_t menu, int32_t previous) {
  switch (menu) {
    case MENU_MAIN:
      // The backdrop has to stay active while it fades, so it is switched off in the completion
      // callback.
      AnimHelper::FadeOutBg(imgBlurCanvasGroup, [bg = imgBlurBg, this] {
        // Only if nothing opened again during the fade.
        if (bg && currentMenu == MENU_MAIN) bg->setActive(false);
      });
      break;
    case MENU_LEVEL_FAILEED:
      // Confirmed exit: the failure dialog takes the confirmation's place.
      if (previous == MENU_CONFIRM_EXIT && !menuBackstack.empty()) {
        // SetCurrentMenu has just pushed the confirmation, so the stack might be [0, 6]. Erasing
        // the 6 leaves [0], and closing the failure dialog then leads to MENU_MAIN instead of
        // asking about the exit again.
        for (auto it = menuBackstack.begin(); it != menuBackstack.end(); ++it) {
          if (*it == MENU_CONFIRM_EXIT) {
            menuBackstack.erase(it);
            break;
          }
        }
      }
      if (levelFailedDialog) levelFailedDialog->Show();
      break;
    case MENU_SUCCESS:
      if (levelSuccessDialog) levelSuccessDialog->Show();
      break;
    case MENU_MARKET:
      ShowPanel(menu, tMarketDialog);
      break;
    case MENU_NO_LIFE:
      ShowPanel(menu, tNoLifeDialog);
      break;
    case MENU_CONFIRM_EXIT:
      ShowPanel(menu, tConfirmExitDialog);
      break;
    default:  // the message dialog shows itself
      break;
  }
}

void GameUiHelper::CloseMenu(int32_t menu, int32_t next) {
  switch (menu) {
    // Runs when a dialog opens over the bare board. Going from one dialog to another does not pass
    // here, so the blur already taken and the faded-in backdrop stay in use.
    case MENU_MAIN:
      // Headless runs draw nothing, so there is nothing to blur.
      if (postprocessingBlur &&
          (postprocessingBlur->capture || imgBlurBg->scene().service<engine::Renderer>())) {
        postprocessingBlur->MakeBgBlur();
        blurPending_ = true;
      }
      if (imgBlurBg) imgBlurBg->setActive(true);
      AnimHelper::FadeInBg(imgBlurCanvasGroup);
      break;
    case MENU_LEVEL_FAILEED:
      if (levelFailedDialog) levelFailedDialog->Hide();
      // Closing the failure dialog down to the board leaves the scene unless play is under way.
      // Moving on to another menu, such as the market, does not, so the player can still come back
      // to this dialog.
      if (next == MENU_MAIN && sharedData && !sharedData->IsCurrentStatePlaying()) LoadMenuScene();
      break;
    case MENU_SUCCESS:
      if (levelSuccessDialog) levelSuccessDialog->Hide();
      break;
    case MENU_MARKET:
      HidePanel(menu, tMarketDialog);
      break;
    case MENU_NO_LIFE:
      HidePanel(menu, tNoLifeDialog);
      break;
    case MENU_CONFIRM_EXIT:
      HidePanel(menu, tConfirmExitDialog);
      break;
    default:
      break;
  }
}

// Registering the same id again replaces the earlier panel.
void GameUiHelper::SetMenuPanel(int32_t menuId, MenuPanel panel) {
  menuPanels_[menuId] = std::move(panel);
}

void GameUiHelper::ShowPanel(int32_t menu, engine::Node* fallback) {
  auto it = menuPanels_.find(menu);
  // The two hooks are tested separately: a panel with an empty show still falls back to switching
  // its node on, whatever its hide does.
  if (it != menuPanels_.end() && it->second.show) {
    it->second.show();
  } else if (fallback) {
    fallback->setActive(true);
  }
}

void GameUiHelper::HidePanel(int32_t menu, engine::Node* fallback) {
  auto it = menuPanels_.find(menu);
  if (it != menuPanels_.end() && it->second.hide) {
    it->second.hide();
  } else if (fallback) {
    fallback->setActive(false);
  }
}

void GameUiHelper::LoadMenuScene() {
  // Noted before the early return, so the request can be read even when there is no node or
  // switcher to carry it out.
  requestedScene = std::string(XConst::SCENE_MAIN_MENU);
  engine::Node* anchor = canvas ? canvas : (sharedData ? sharedData->mainCamera : nullptr);
  if (!anchor) return;
  if (auto* switcher = anchor->scene().service<SceneSwitcher>()) switcher->request(requestedScene);
}

void GameUiHelper::onUpdate() {
  if (gameUiPanels && gameUiPanels->gameUiHintController) {
    engine::Clock* clock = sharedData && sharedData->gameController
                               ? sharedData->gameController->scene().service<engine::Clock>()
                               : nullptr;
    gameUiPanels->gameUiHintController->onUpdate(clock ? clock->unscaledDeltaTime() : 0.0f);
  }
  if (!blurPending_ || !postprocessingBlur || !postprocessingBlur->completed) return;
  blurPending_ = false;
  // The blurred board is shown darkened; without a picture the backdrop
  // stays the template's translucent shade.
  engine::Image* image = postprocessingBlur->rawImage;
  if (image && image->texture) image->color = engine::Color(0.55f, 0.55f, 0.6f, 1.0f);
}

}  // namespace tarsel
