#include "game/Scripts/Menu/MenuUiHelper.h"

#include <string>

#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/PointerRelay.h"
#include "game/Scripts/Menu/CameraScroller.h"
#include "game/Scripts/Menu/Dialogs/LevelInfoDialog.h"
#include "game/Scripts/Menu/Dialogs/MarketDialog.h"
#include "game/Scripts/Menu/Dialogs/NoLifeDialog.h"
#include "game/Scripts/Menu/Dialogs/PolicyDialog.h"
#include "game/Scripts/Menu/Dialogs/SettingsDialog.h"
#include "game/Scripts/Menu/LandingMenuUiHelper.h"
#include "game/Scripts/Menu/MenuEnvironmentHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/RoadMapMenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/MessageDialogController.h"
#include "game/kit/PostprocessingBlur.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/profile/LifeGainAnimation.h"
#include "game/profile/LifeStatusChecker.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

constexpr std::string_view PREFAB_LEVEL_INFO = "_TarselContent/XPrefabs/Ui/MenuLevelInfo";
constexpr std::string_view PREFAB_SETTINGS = "_TarselContent/XPrefabs/Ui/MenuSettings";
constexpr std::string_view PREFAB_POLICY = "_TarselContent/XPrefabs/Ui/MenuPolicy";
constexpr std::string_view PREFAB_NO_LIFE = "_TarselContent/XPrefabs/Ui/MenuNoLife";
constexpr std::string_view PREFAB_MARKET = "_TarselContent/XPrefabs/Ui/MenuMarket";

engine::Node* find(engine::Node* parent, std::string_view name) {
  return VantorUtils::findChildByName(parent, name);
}

}  // namespace

MenuUiHelper::MenuUiHelper(MenuSharedData* shared, engine::Node* canvasNode)
    : canvas(canvasNode), sharedData(shared) {
  tMenuDialogs = find(canvas, GO_MENU_DIALOGS);
  imgBlurBg = find(tMenuDialogs, GO_MENU_BG);
  if (imgBlurBg) {
    // Registered once: the background is the same object for every dialog.
    UiExtensions::SetPointerListener(
        imgBlurBg, [this] { OnClickMenuClose(); }, engine::PointerEventKind::Click);
    imgBlurCanvasGroup = imgBlurBg->getComponent<engine::OpacityGroup>();
    if (!imgBlurCanvasGroup) imgBlurCanvasGroup = imgBlurBg->addComponent<engine::OpacityGroup>();
  }
  tMarket = find(tMenuDialogs, GO_MARKET_DIALOG);
  tLevelInfo = find(tMenuDialogs, GO_MENU_LEVEL_INFO);
  tNoLife = find(tMenuDialogs, GO_MENU_NO_LIFE);
  tSettings = find(tMenuDialogs, GO_MENU_SETTINGS);
  tPolicyDialog = find(tMenuDialogs, GO_MENU_POLICY);
  FillDialog(tMarket, PREFAB_MARKET);
  FillDialog(tLevelInfo, PREFAB_LEVEL_INFO);
  FillDialog(tNoLife, PREFAB_NO_LIFE);
  FillDialog(tSettings, PREFAB_SETTINGS);
  FillDialog(tPolicyDialog, PREFAB_POLICY);

  PlayerController& profile = sharedData && sharedData->playerController
                                  ? *sharedData->playerController
                                  : PlayerController::GetInstance();
  SfxHelper* sfx = sharedData ? sharedData->sfxHelper : nullptr;
  if (tMarket) marketDialog = std::make_unique<MarketDialog>(tMarket, profile, canvas, sfx, this);
  if (tLevelInfo) levelInfoDialog = std::make_unique<LevelInfoDialog>(tLevelInfo, sharedData);
  if (tNoLife)
    noLifeDialog = std::make_unique<NoLifeDialog>(
        tNoLife, profile, this, sharedData ? &sharedData->frameListeners : nullptr, sfx);
  if (tSettings) settingsDialog = std::make_unique<SettingsDialog>(tSettings, sharedData);
  if (tPolicyDialog) policyDialog = std::make_unique<PolicyDialog>(tPolicyDialog, sharedData);
  landingMenuUiHelper = std::make_unique<LandingMenuUiHelper>(sharedData, canvas);
  roadMapMenuUiHelper = std::make_unique<RoadMapMenuUiHelper>(sharedData, this);

  engine::Node* camera = sharedData ? sharedData->mainCamera : nullptr;
  if (camera && imgBlurBg) {
    postprocessingBlur = camera->getComponent<PostprocessingBlur>();
    if (!postprocessingBlur) postprocessingBlur = camera->addComponent<PostprocessingBlur>();
    postprocessingBlur->rawImage = imgBlurBg->getComponent<engine::Image>();
  }
  cameraScroller = camera ? camera->getComponent<CameraScroller>() : nullptr;
}

MenuUiHelper::~MenuUiHelper() = default;

void MenuUiHelper::FillDialog(engine::Node* dialog, std::string_view path) {
  if (!dialog || dialog->childCount() > 0) return;
  auto* resources = dialog->scene().service<engine::Resources>();
  if (!resources) return;
  const bool wasActive = dialog->activeSelf();
  engine::Node* content = resources->instantiate(path, *dialog);
  if (!content) return;
  UiExtensions::AdoptTemplateContent(dialog, content);
  // Around its panel a menu dialog lets taps through to the dimmed
  // background, which closes it.
  if (auto* shade = dialog->getComponent<engine::Image>()) shade->raycastTarget = false;
  dialog->setActive(wasActive);
}

void MenuUiHelper::InitMenuUiHelper() {
  PlayerController& profile = PlayerController::GetInstance();
  if (profile.IsPolicyAccepted()) {
    OnAcceptPolicy();
  } else {
    SetCurrentMenu(MENU_POLICY, currentMenu, true);
  }
  if (landingMenuUiHelper) landingMenuUiHelper->UpdateLandingVisibility();
}

void MenuUiHelper::SetCurrentMenu(int32_t menuToBeCurrent, int32_t menuToBePrevious,
                                  bool shouldAddIntoBackstack) {
  if (menuToBeCurrent == currentMenu) return;
  // Nothing leaves the agreement before it is accepted, not even the back key.
  if (menuToBePrevious == MENU_POLICY && !PlayerController::GetInstance().IsPolicyAccepted())
    return;
  if (shouldAddIntoBackstack) menuBackstack.push_back(menuToBePrevious);
  ShowMenu(menuToBeCurrent);
  LeaveMenu(menuToBePrevious);
  currentMenu = menuToBeCurrent;
}

void MenuUiHelper::ShowMenu(int32_t menu) {
  switch (menu) {
    case MENU_MAIN:
      AnimHelper::FadeOutBg(imgBlurCanvasGroup, [bg = imgBlurBg, this] {
        // Only if no dialog opened again during the fade.
        if (bg && currentMenu == MENU_MAIN) bg->setActive(false);
      });
      break;
    case MENU_POLICY:
      if (policyDialog) policyDialog->Show();
      break;
    case MENU_SETTINGS:
      if (settingsDialog) settingsDialog->Show();
      break;
    case MENU_LEVEL_INFO:
      if (levelInfoDialog) levelInfoDialog->Show();
      break;
    case MENU_NO_LIFE:
      if (noLifeDialog) noLifeDialog->Show();
      break;
    case MENU_MARKET:
      if (marketDialog) marketDialog->Show();
      break;
    default:  // the message dialog was shown by its caller
      break;
  }
}

void MenuUiHelper::LeaveMenu(int32_t menu) {
  switch (menu) {
    case MENU_MAIN:
      // Headless runs draw nothing, so there is nothing to blur.
      if (postprocessingBlur && imgBlurBg &&
          (postprocessingBlur->capture || imgBlurBg->scene().service<engine::Renderer>())) {
        postprocessingBlur->MakeBgBlur();
        blurPending_ = true;
      }
      if (imgBlurBg) imgBlurBg->setActive(true);
      AnimHelper::FadeInBg(imgBlurCanvasGroup);
      break;
    case MENU_POLICY:
      if (policyDialog) policyDialog->Hide();
      break;
    case MENU_SETTINGS:
      if (settingsDialog) settingsDialog->Hide();
      break;
    case MENU_LEVEL_INFO:
      if (levelInfoDialog) levelInfoDialog->Hide();
      break;
    case MENU_NO_LIFE:
      if (noLifeDialog) noLifeDialog->Hide();
      break;
    case MENU_MARKET:
      if (marketDialog) marketDialog->Hide();
      break;
    default:  // the message dialog closes itself
      break;
  }
}

void MenuUiHelper::OnClickMenuClose() {
  if (currentMenu == MENU_MAIN) return;
  int32_t next = MENU_MAIN;
  if (!menuBackstack.empty()) next = menuBackstack.back();
  const int32_t before = currentMenu;
  SetCurrentMenu(next, currentMenu, false);
  // A refused close (the agreement) keeps the stack as it was.
  if (currentMenu != before && !menuBackstack.empty()) menuBackstack.pop_back();
}

void MenuUiHelper::OnAcceptPolicy() {
  if (sharedData && sharedData->menuEnvironmentHelper)
    sharedData->menuEnvironmentHelper->OnShowLanding();
  OnClickMenuClose();
}

void MenuUiHelper::OnClickPolicy() {
  SetCurrentMenu(MENU_POLICY, currentMenu, true);
}

void MenuUiHelper::OnClickSettings() {
  SetCurrentMenu(MENU_SETTINGS, currentMenu, true);
}

void MenuUiHelper::OnClickNoLife() {
  SetCurrentMenu(MENU_NO_LIFE, currentMenu, true);
}

void MenuUiHelper::OnClickLevel(int level) {
  if (levelInfoDialog) levelInfoDialog->setLevelInfo(level);
  SetCurrentMenu(MENU_LEVEL_INFO, currentMenu, true);
}

void MenuUiHelper::OnClickMarket() {
  if (!engine::PlatformServices::shared().reachability().reachable()) {
    OnShowMessageDialog(XConst::DIALOG_ID_MESSAGE, XStrings::TITLE_NO_CONNECTION,
                        XStrings::MESSAGE_NO_CONNECTION, XStrings::OK);
    return;
  }
  SetCurrentMenu(MENU_MARKET, currentMenu, true);
}

void MenuUiHelper::OnShowMessageDialog(std::string_view title, std::string_view message,
                                       std::string_view positive) {
  OnShowMessageDialog(XConst::DIALOG_ID_MESSAGE, title, message, positive);
}

void MenuUiHelper::OnShowMessageDialog(int32_t dialogId, std::string_view title,
                                       std::string_view message, std::string_view positive) {
  MessageDialogController* dialog = MessageDialogController::Get(canvas);
  if (!dialog) return;
  dialog->setTitle(title).setMessage(message).setPositive(positive).setListener(this, dialogId);
  dialog->show();
  SetCurrentMenu(MENU_MESSAGE, currentMenu, true);
}

void MenuUiHelper::onDialogPositive(int32_t dialogId) {
  OnMessageDialogClosed(dialogId);
}

void MenuUiHelper::onDialogNegative(int32_t dialogId) {
  OnMessageDialogClosed(dialogId);
}

void MenuUiHelper::OnMessageDialogClosed(int32_t dialogId) {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
  OnClickMenuClose();
  if (dialogId == XConst::DIALOG_ID_REWARDED_AD_SUCCESS ||
      dialogId == XConst::DIALOG_ID_PURCHASE_SUCCESS)
    UpdateUiWithInventory(PlayerController::GetInstance().GetInventory());
}

void MenuUiHelper::OnShowMainMenu() {
  if (roadMapMenuUiHelper) roadMapMenuUiHelper->Show();
  if (sharedData) sharedData->SetCurrentState(MenuSharedData::STATE_IDLE_ROADMAP);
  if (cameraScroller)
    cameraScroller->MoveCameraBy(
        -6.0f * static_cast<float>(PlayerController::GetInstance().GetCurrentLevelIndex()));
}

void MenuUiHelper::UpdateUiWithInventory(const PlayerInventory& inventory) {
  if (roadMapMenuUiHelper) roadMapMenuUiHelper->UpdateUiWithInventory(inventory);
}

void MenuUiHelper::RefreshLifeStatusChecker() {
  if (sharedData && sharedData->lifeStatusChecker)
    sharedData->lifeStatusChecker->ReloadPlayerLife();
}

void MenuUiHelper::OnGainLife() {
  if (sharedData && sharedData->lifeGainAnimation)
    sharedData->lifeGainAnimation->StartLifeGainAnimation();
}

void MenuUiHelper::OnUpdate() {
  if (!blurPending_ || !postprocessingBlur || !postprocessingBlur->completed) return;
  blurPending_ = false;
  // Without a picture the backdrop keeps the scene's translucent shade.
  engine::Image* image = postprocessingBlur->rawImage;
  if (image && image->texture) image->color = engine::Color(0.55f, 0.55f, 0.6f, 1.0f);
}

std::string_view MenuUiHelper::MenuName(int32_t menu) {
  switch (menu) {
    case MENU_POLICY:
      return GO_MENU_POLICY;
    case MENU_SETTINGS:
      return GO_MENU_SETTINGS;
    case MENU_LEVEL_INFO:
      return GO_MENU_LEVEL_INFO;
    case MENU_NO_LIFE:
      return GO_MENU_NO_LIFE;
    case MENU_MARKET:
      return GO_MARKET_DIALOG;
    case MENU_MESSAGE:
      return "MessageDialog";
    default:
      return "";
  }
}

std::vector<std::string_view> MenuUiHelper::OpenDialogNames() const {
  std::vector<std::string_view> names;
  if (currentMenu == MENU_MAIN) return names;
  for (int32_t menu : menuBackstack)
    if (menu != MENU_MAIN) names.push_back(MenuName(menu));
  names.push_back(MenuName(currentMenu));
  return names;
}

}  // namespace tarsel
