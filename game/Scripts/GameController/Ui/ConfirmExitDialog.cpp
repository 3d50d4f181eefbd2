#include "game/Scripts/GameController/Ui/ConfirmExitDialog.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

ConfirmExitDialog::ConfirmExitDialog(engine::Node* dialog, GameSharedData* shared,
                                     ChildMenuListener* listener)
    : sharedData(shared), tConfirmDialog(dialog), childMenuListener(listener) {
  if (!tConfirmDialog) {
    VantorUtils::LogError("ConfirmExitDialog: no \"DialogConfirmExit\" object");
    return;
  }
  cgConfirmExitDialog = tConfirmDialog->getComponent<engine::OpacityGroup>();
  if (!cgConfirmExitDialog)
    cgConfirmExitDialog = tConfirmDialog->addComponent<engine::OpacityGroup>();
  auto click = [this] { PlayClick(); };
  UiExtensions::SetOnClickListener(
      tConfirmDialog, BTN_CONFIRM_EXIT, [this] { OnExitClicked(); }, click);
  UiExtensions::SetOnClickListener(
      tConfirmDialog, BTN_CONTINUE_GAME, [this] { OnCancelClicked(); }, click);
  UiExtensions::SetOnClickListener(
      tConfirmDialog, XConst::GO_MENU_BTN_CLOSE, [this] { OnCancelClicked(); }, click);
  UiExtensions::SetText(VantorUtils::findChildByName(tConfirmDialog, XConst::TXT_TITLE),
                        std::string(XStrings::TITLE_CONFIRM_EXIT));
  tHealthPenalty = VantorUtils::findChildByName(tConfirmDialog, GO_HEALTH_PENALTY);
  // Only a level after the tutorial costs a life.
  PlayerController* profile = sharedData ? sharedData->playerController : nullptr;
  // Decided once, here; Show does not look at the profile again. Without a profile the warning
  // stays hidden.
  if (tHealthPenalty) tHealthPenalty->setActive(profile && profile->IsTutorialFinished());
  tConfirmDialog->setActive(false);
}

void ConfirmExitDialog::Show() {
  if (!tConfirmDialog) return;
  tConfirmDialog->setActive(true);
  AnimHelper::FadeIn(cgConfirmExitDialog);
}

void ConfirmExitDialog::Hide() {
  AnimHelper::FadeOut(cgConfirmExitDialog, [this, alive = alive_.token()] {
    if (!alive.expired() && tConfirmDialog) tConfirmDialog->setActive(false);
  });
}

void ConfirmExitDialog::OnCancelClicked() {
  if (childMenuListener) childMenuListener->OnClickMenuClose();
}

void ConfirmExitDialog::OnExitClicked() {
  GameController* controller = sharedData ? sharedData->gameController : nullptr;
  // The reason must be set before OnLevelFailed, so that it is already there when the failure is
  // handled.
  if (controller) controller->SetFailReason(GameFailReason::HIT_EXIT_BUTTON);
  Hide();
  if (controller) controller->OnLevelFailed();
}

void ConfirmExitDialog::PlayClick() {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
}

}  // namespace tarsel
