#include "game/_Splash/UpdateDialog.h"

#include <utility>

#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"

namespace tarsel {

UpdateDialog::UpdateDialog(engine::Node* dialog, engine::UrlOpener* urlOpener, std::string storeUrl)
    : tUpdateDialog(dialog), urlOpener_(urlOpener), storeUrl_(std::move(storeUrl)) {
  if (!tUpdateDialog) {
    VantorUtils::LogError("UpdateDialog: no \"DialogUpdate\" object");
    return;
  }
  btnClose = UiExtensions::FindButton(tUpdateDialog, XConst::GO_MENU_BTN_CLOSE);
  btnUpdate = UiExtensions::FindButton(tUpdateDialog, GO_BTN_UPDATE);
  txtUpdate = UiExtensions::FindTextBox(tUpdateDialog, GO_UPDATE_DESC);
  tweenAnimation = engine::TweenAnimation::find(*tUpdateDialog, TWEEN_SHOW);
  cgUpdateDialog = tUpdateDialog->getComponent<engine::OpacityGroup>();
  if (!cgUpdateDialog) cgUpdateDialog = tUpdateDialog->addComponent<engine::OpacityGroup>();
  UiExtensions::SetText(VantorUtils::findChildByName(tUpdateDialog, XConst::TXT_TITLE),
                        std::string(XStrings::TITLE_UPDATE));
  if (btnUpdate) UiExtensions::SetOnClickListener(btnUpdate, [this] { NavigateStore(); });
  tUpdateDialog->setActive(false);
}

void UpdateDialog::SetText(std::string_view message) {
  if (txtUpdate) txtUpdate->text = std::string(message);
}

void UpdateDialog::ShowSoftUpdate(std::function<void()> action) {
  SetText(XStrings::MESSAGE_UPDATE_SOFT);
  if (btnClose) {
    btnClose->node()->setActive(true);
    UiExtensions::SetOnClickListener(btnClose, [this, action = std::move(action)] {
      Hide();
      if (action) action();
    });
  }
  shownKind_ = KIND_SOFT;
  Show();
}

void UpdateDialog::ShowForceUpdateDialog() {
  SetText(XStrings::MESSAGE_UPDATE_FORCE);
  if (btnClose) {
    UiExtensions::RemoveOnClickListener(btnClose);
    btnClose->node()->setActive(false);
  }
  shownKind_ = KIND_FORCE;
  Show();
}

void UpdateDialog::NavigateStore() {
  // The address is a setting: the opener takes http and https only and
  // hands it to the system without a shell.
  if (urlOpener_) storeOpened_ = urlOpener_->open(storeUrl_) || storeOpened_;
  Hide();
}

void UpdateDialog::Show() {
  if (!tUpdateDialog) return;
  tUpdateDialog->setActive(true);
  AnimHelper::FadeIn(cgUpdateDialog);
  if (tweenAnimation) tweenAnimation->playForward();
}

void UpdateDialog::Hide() {
  shownKind_ = KIND_NONE;
  AnimHelper::FadeOut(cgUpdateDialog, [this, alive = alive_.token()] {
    if (!alive.expired() && tUpdateDialog) tUpdateDialog->setActive(false);
  });
  if (tweenAnimation) tweenAnimation->playBackwards();
}

}  // namespace tarsel
