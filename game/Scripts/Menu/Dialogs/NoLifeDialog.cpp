#include "game/Scripts/Menu/Dialogs/NoLifeDialog.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/Monetize/AdController.h"
#include "game/Scripts/GameController/FrameListenerList.h"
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

NoLifeDialog::NoLifeDialog(engine::Node* dialog, PlayerController& profile, ChildMenuListener* host,
                           FrameListenerList* frameListeners, SfxHelper* sfx, AdController* ads,
                           LifeStatusChecker::Clock clock)
    : tNoLifeDialog(dialog),
      playerController(&profile),
      childMenuListener(host),
      adController(ads),
      frameListeners_(frameListeners) {
  // Has to run before RegisterFrameListeners, because it creates the checker that goes into the
  // list.
  Init(sfx, std::move(clock));
  RegisterFrameListeners();
}

// Without a list nothing calls onFixedUpdate from here, so texts left by ShowInfo stay pending.
void NoLifeDialog::RegisterFrameListeners() {
  if (!frameListeners_) return;
  frameListeners_->add(lifeStatusChecker.get());
  frameListeners_->add(this);
}

// Takes its parts from the shared data. If that is null, the profile is the PlayerController
// singleton and there is neither a frame list nor click sound.
NoLifeDialog::NoLifeDialog(engine::Node* dialog, GameSharedData* shared, ChildMenuListener* host,
                           AdController* ads, LifeStatusChecker::Clock clock)
    : NoLifeDialog(dialog,
                   shared && shared->playerController ? *shared->playerController
                                                      : PlayerController::GetInstance(),
                   host, shared ? &shared->frameListeners : nullptr,
                   shared ? shared->sfxHelper : nullptr, ads, std::move(clock)) {}

// Members are destroyed after this body, so the checker's pointer is still valid when it is taken
// out of the list.
NoLifeDialog::~NoLifeDialog() {
  if (frameListeners_) {
    frameListeners_->remove(this);
    frameListeners_->remove(lifeStatusChecker.get());
  }
  if (adController) adController->ClearListener(this);
}

void NoLifeDialog::Init(SfxHelper* sfx, LifeStatusChecker::Clock clock) {
  sfx_ = sfx;
  lifeStatusChecker =
      std::make_unique<LifeStatusChecker>(tNoLifeDialog, *playerController, std::move(clock));
  // Stays off until Show, so it does no work for a dialog that is not open.
  lifeStatusChecker->setActive(false);
  // Done before the check for the node, so the ad controller is set and listening even when the
  // layout has no such dialog.
  if (!adController) adController = &AdController::GetInstance();
  adController->SetListener(this);
  if (!tNoLifeDialog) {
    VantorUtils::LogError("NoLifeDialog: no \"MenuNoLife\" object");
    return;
  }
  engine::Node* d = tNoLifeDialog;
  canvasGroup = d->getComponent<engine::OpacityGroup>();
  if (!canvasGroup) canvasGroup = d->addComponent<engine::OpacityGroup>();
  if (engine::Node* bubble = VantorUtils::findChildByName(d, AD_INFO_CONTAINER)) {
    animAdInfo = bubble->getComponent<engine::TweenAnimation>();
    cgAdInfoContainer = bubble->getComponent<engine::OpacityGroup>();
    if (!cgAdInfoContainer) cgAdInfoContainer = bubble->addComponent<engine::OpacityGroup>();
    cgAdInfoContainer->alpha = 0;
    // The bubble never takes taps away from the buttons under it.
    cgAdInfoContainer->blocksRaycasts = false;
  }
  txtInfoMessage = UiExtensions::FindTextBox(d, TXT_INFO);
  btnWatchVideo = UiExtensions::FindButton(d, BTN_WATCH_VIDEO);
  btnLifeBuy = UiExtensions::FindButton(d, GO_BTN_LIFE_BUY);
  auto click = [this] { PlayClick(); };
  UiExtensions::SetOnClickListener(
      d, XConst::GO_MENU_BTN_CLOSE,
      [this] {
        if (childMenuListener) childMenuListener->OnClickMenuClose();
      },
      click);
  UiExtensions::SetOnClickListener(
      d, BTN_WATCH_VIDEO, [this] { OnWatchVideoClicked(); }, click);
  UiExtensions::SetOnClickListener(
      d, GO_BTN_LIFE_BUY, [this] { OnClickBuyLife(); }, click);
  UiExtensions::SetText(VantorUtils::findChildByName(d, XConst::TXT_TITLE),
                        std::string(XStrings::TITLE_NO_LIVE));
  UiExtensions::SetText(VantorUtils::findChildByName(d, GO_TXT_LIFE_AMOUNT),
                        std::to_string(XConst::MAX_LIFE_COUNT));
  // The same constant that OnClickBuyLife checks and deducts, so the label and the charge agree.
  UiExtensions::SetText(VantorUtils::findChildByName(d, GO_TXT_COIN_AMOUNT),
                        std::to_string(XConst::BUY_MAX_LIFE_COIN_PRICE));
}

// Starts from a clean state: the life is read anew, a lock left from the last use is lifted and an
// old info bubble is made invisible before the fade begins.
void NoLifeDialog::Show() {
  if (!tNoLifeDialog) return;
  tNoLifeDialog->setActive(true);
  lifeStatusChecker->setActive(true);
  lifeStatusChecker->ReloadPlayerLife();
  SetButtonsAvailability(true);
  if (cgAdInfoContainer) cgAdInfoContainer->alpha = 0;
  AnimHelper::FadeIn(canvasGroup);
}

void NoLifeDialog::Hide() {
  lifeStatusChecker->setActive(false);
  AnimHelper::FadeOut(canvasGroup, [this, alive = alive_.token()] {
    if (alive.expired()) return;
    SetButtonsAvailability(true);
    if (tNoLifeDialog) tNoLifeDialog->setActive(false);
  });
}

void NoLifeDialog::SetButtonsAvailability(bool available) {
  UiExtensions::SetClickable(btnWatchVideo, available);
  UiExtensions::SetClickable(btnLifeBuy, available);
}

// Only stores the message for the next onFixedUpdate. A second call before then replaces the
// first, so "loading" followed at once by "failed" shows just the failure. The text is copied
// because the view may not outlive the call.
void NoLifeDialog::ShowInfo(std::string_view text) {
  infoText = std::string(text);
  playInfoAnim = true;
}

// The ad is asked for last: should the controller answer during the call, its text and its
// unlocking come after the ones here and win.
void NoLifeDialog::OnWatchVideoClicked() {
  SetButtonsAvailability(false);
  ShowInfo(XStrings::INFO_AD_LOADING);
  if (adController) adController->ShowRewarded();
}

// Tests come before payment: a player with a life left or too few coins is not charged. The lock
// at the top keeps a second tap from buying twice.
void NoLifeDialog::OnClickBuyLife() {
  SetButtonsAvailability(false);
  PlayerInventory inventory = playerController->GetInventory();
  if (playerController->GetPlayerLife().remainingLife > 0) {
    // Stays locked until the dialog is shown again.
    ShowInfo(XStrings::INFO_LIFE_EXIST);
    return;
  }
  // Exactly the price is enough and leaves 0 coins. With less, the market opens and the buttons
  // stay locked until Show or the end of Hide's fade.
  if (inventory.coins < XConst::BUY_MAX_LIFE_COIN_PRICE) {
    if (childMenuListener) childMenuListener->OnClickMarket();
    return;
  }
  // Changes the local copy only; the profile gets the new balance through SetInventory.
  inventory.coins -= XConst::BUY_MAX_LIFE_COIN_PRICE;
  playerController->ResetPlayerLife();
  playerController->SetInventory(inventory);
  if (childMenuListener) {
    childMenuListener->OnClickMenuClose();
    // Receives the balance after the purchase, so the menu shows the reduced coins.
    childMenuListener->UpdateUiWithInventory(inventory);
    childMenuListener->RefreshLifeStatusChecker();
    childMenuListener->OnGainLife();
  }
  lifeStatusChecker->ReloadPlayerLife();
  SetButtonsAvailability(true);
}

// Clearing the flag first makes each message play once. A restart shows the bubble from its
// beginning even if the last one is still running; without an animation the bubble is simply made
// visible and stays so until the next Show.
void NoLifeDialog::onFixedUpdate() {
  if (!playInfoAnim) return;
  playInfoAnim = false;
  if (txtInfoMessage) txtInfoMessage->text = infoText;
  if (animAdInfo) {
    animAdInfo->restart();
  } else if (cgAdInfoContainer) {
    cgAdInfoContainer->alpha = 1;
  }
}

// Lifts the lock set by OnWatchVideoClicked, so the player can try again or buy instead.
void NoLifeDialog::OnAdLoadFailed(const std::string& /*errorMessage*/, AdType /*adtype*/) {
  ShowInfo(XStrings::INFO_AD_LOAD_FAILED);
  SetButtonsAvailability(true);
}

void NoLifeDialog::OnAdLoaded(AdType /*adType*/) {
  ShowInfo(XStrings::INFO_AD_LOADED);
  SetButtonsAvailability(true);
}

// Other ad types give nothing. After the boost, both this dialog's checker and the menu's have to
// read the profile again, or they would keep showing the old life.
void NoLifeDialog::OnAdRewarded(AdType adType) {
  if (adType != AdType::REWARDED) return;
  playerController->BoostPlayerLifeTime();
  lifeStatusChecker->ReloadPlayerLife();
  if (childMenuListener) childMenuListener->RefreshLifeStatusChecker();
}

void NoLifeDialog::PlayClick() {
  if (sfx_) sfx_->PlayUiClick();
}

}  // namespace tarsel
