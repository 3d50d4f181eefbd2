#include "game/Scripts/Menu/Dialogs/PolicyDialog.h"

#include <string>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Menu/LandingMenuUiHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

PolicyDialog::PolicyDialog(engine::Node* dialog, MenuSharedData* shared)
    : tPolicyDialog(dialog), sharedData(shared) {
  if (dialog) {
    canvasGroup = dialog->getComponent<engine::OpacityGroup>();
    if (!canvasGroup) canvasGroup = dialog->addComponent<engine::OpacityGroup>();
  }
  UiExtensions::SetText(VantorUtils::findChildByName(dialog, "TxtTitle"),
                        std::string(XStrings::TITLE_POLICY));
  if (engine::Node* close = VantorUtils::findChildByName(dialog, XConst::GO_MENU_BTN_CLOSE))
    close->setActive(false);
  SfxHelper* sfx = shared ? shared->sfxHelper : nullptr;
  auto click = [sfx] {
    if (sfx) sfx->PlayUiClick();
  };
  UiExtensions::SetOnClickListener(
      dialog, BTN_ACCEPT_POLICY, [this] { OnAcceptClicked(); }, click);
  UiExtensions::SetOnClickListener(
      dialog, BTN_TERMS,
      [] { engine::PlatformServices::shared().urls().open(std::string(XConst::TERMS_URL)); },
      click);
  UiExtensions::SetOnClickListener(
      dialog, BTN_PRIVACY_POLICY,
      [] { engine::PlatformServices::shared().urls().open(std::string(XConst::POLICY_URL)); },
      click);
  if (dialog) dialog->setActive(false);
}

void PolicyDialog::OnAcceptClicked() {
  PlayerController::GetInstance().SetPolicyAccepted(true);
  if (sharedData && sharedData->menuUiHelper) sharedData->menuUiHelper->OnAcceptPolicy();
}

void PolicyDialog::SetLandingPlayVisible(bool visible) {
  if (sharedData && sharedData->menuUiHelper && sharedData->menuUiHelper->landingMenuUiHelper)
    sharedData->menuUiHelper->landingMenuUiHelper->SetPlayBtnVisibility(visible);
}

void PolicyDialog::Show() {
  if (!tPolicyDialog) return;
  *shown_ = true;
  tPolicyDialog->setActive(true);
  SetLandingPlayVisible(false);
  AnimHelper::FadeIn(canvasGroup);
}

void PolicyDialog::Hide() {
  *shown_ = false;
  AnimHelper::FadeOut(canvasGroup, [shown = std::weak_ptr<bool>(shown_), dialog = tPolicyDialog] {
    auto still = shown.lock();
    if (still && !*still && dialog) dialog->setActive(false);
  });
  SetLandingPlayVisible(true);
}

}  // namespace tarsel
