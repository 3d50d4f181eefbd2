#include "game/Scripts/GameController/Ui/LevelFailedDialog.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Analytics/FirebaseEvent.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "game/Scripts/GameController/Ui/GameUiSettingsController.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

LevelFailedDialog::LevelFailedDialog(engine::Node* dialog, GameLevel* level, GameSharedData* shared,
                                     ChildMenuListener* listener)
    : tLevelFailedDialog(dialog),
      gameLevel(level),
      sharedData(shared),
      childMenuListener(listener),
      analytics(&FirebaseEvent::GetInstance()) {
  playerController = sharedData ? sharedData->playerController : nullptr;
  if (!tLevelFailedDialog) {
    // Without a dialog node the object stays inert: no handlers are attached and the level's
    // extra-move count is left alone.
    return;
  }
  engine::Node* d = tLevelFailedDialog;
  tExtraMoves = VantorUtils::findChildByName(d, BTN_GET_EXTRA_MOVES);
  cgLevelFailedDialog = d->getComponent<engine::OpacityGroup>();
  // Added when the content has none, so Show and Hide have a group to fade.
  if (!cgLevelFailedDialog) cgLevelFailedDialog = d->addComponent<engine::OpacityGroup>();
  const int32_t extraMoves = XConst::LVL_FAIL_EXTRA_MOVES;
  // Must happen before SetupExtraMoves at the end of the constructor, which hides the offer when
  // the count is zero.
  if (gameLevel) gameLevel->extraMoveCount = extraMoves;
  // The same value is shown on the button and charged on purchase, so label and cost can't differ.
  extraMovePrice = XConst::EXTRA_MOVE_MULTIPLIER * extraMoves;
  UiExtensions::SetOnClickListener(d, BTN_TRY_AGAIN, [this] { OnTryAgainClicked(); });
  UiExtensions::SetOnClickListener(d, XConst::GO_MENU_BTN_CLOSE, [this] {
    PlayClick();
    if (childMenuListener) childMenuListener->OnClickMenuClose();
  });
  btnTryAgain = UiExtensions::FindButton(d, BTN_TRY_AGAIN);
  UiExtensions::SetText(VantorUtils::findChildByName(d, "TxtTitle"), std::string(TITLE));
  txtLevelFailedReason = UiExtensions::FindTextBox(d, TXT_LEVEL_FAILED_REASON);
  SetupExtraMoves(d, gameLevel);
}

LevelFailedDialog::~LevelFailedDialog() = default;

void LevelFailedDialog::SetupExtraMoves(engine::Node* dialog, const GameLevel* level) {
  const int32_t moves = level ? level->extraMoveCount : 0;
  // A missing level counts as zero moves. The button is hidden and gets no handler.
  if (moves <= 0) {
    if (tExtraMoves) tExtraMoves->setActive(false);
    return;
  }
  UiExtensions::SetOnClickListener(dialog, BTN_GET_EXTRA_MOVES, [this] { OnExtraMovesClicked(); });
  UiExtensions::SetText(VantorUtils::findChildByName(dialog, TXT_EXTRA_MOVE_AMOUNT),
                        std::to_string(extraMovePrice));
  UiExtensions::SetText(VantorUtils::findChildByName(dialog, TXT_EXTRA_MOVE_COUNT),
                        "+" + std::to_string(moves));
}

void LevelFailedDialog::SetFailReason(GameFailReason failReason) {
  const char* text = nullptr;
  // Stays false for every reason but running out of moves, so an offer left visible by an earlier
  // loss is hidden again.
  bool offerMoves = false;
  switch (failReason) {
    case GameFailReason::NO_MORE_MOVES:
      text = "No more moves left";
      offerMoves = true;
      break;
    case GameFailReason::HIT_EXIT_BUTTON:
      text = "Hit exit button";
      break;
    case GameFailReason::TIME_OVER:
      text = "Time over";
      break;
  }
  if (!text) return;
  if (txtLevelFailedReason) txtLevelFailedReason->text = text;
  // A level without extra moves never offers them.
  if (tExtraMoves) tExtraMoves->setActive(offerMoves && gameLevel && gameLevel->extraMoveCount > 0);
}

void LevelFailedDialog::Show() {
  // The node is activated before the fade begins; Hide does the reverse and deactivates it when
  // the fade has ended.
  if (tLevelFailedDialog) tLevelFailedDialog->setActive(true);
  AnimHelper::FadeIn(cgLevelFailedDialog);
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayLevelFail();
}

void LevelFailedDialog::Hide() {
  AnimHelper::FadeOut(cgLevelFailedDialog, [this, alive = alive_.token()] {
    if (alive.expired()) return;
    UiExtensions::SetClickable(btnTryAgain, true);
    if (tLevelFailedDialog) tLevelFailedDialog->setActive(false);
  });
}

void LevelFailedDialog::OnTryAgainClicked() {
  PlayClick();
  // Locked at once so that a second tap during the fade can't start another reload.
  UiExtensions::SetClickable(btnTryAgain, false);
  if (analytics && sharedData)
    analytics->SendLevelFailedTryAgainEvent(sharedData->GetTotalMovesLeft());
  if (!playerController || !sharedData) return;
  // With no life left the player is sent to the no-lives menu and the level isn't reloaded.
  // Nothing is deducted here.
  if (playerController->GetPlayerLife().remainingLife <= 0) {
    if (childMenuListener) childMenuListener->OnClickNoLife();
    return;
  }
  Hide();
  if (sharedData->sfxHelper) sharedData->sfxHelper->PlayGameStart();
  // The reload rebuilds this dialog; only the listener may be used after it.
  ChildMenuListener* listener = childMenuListener;
  // Copied to a local for the same reason: after ReloadMap neither sharedData nor any other member
  // may be read through this.
  GameUiHelper* hud = sharedData->gameUiHelper;
  if (sharedData->gameController)
    sharedData->gameController->ReloadMap(playerController->GetCurrentLevelIndex());
  if (listener) listener->OnClickMenuClose();
  // A fresh try starts with the settings fan folded.
  if (hud && hud->gameUiPanels && hud->gameUiPanels->gameUiSettingsController)
    hud->gameUiPanels->gameUiSettingsController->HideMenu();
}

void LevelFailedDialog::OnExtraMovesClicked() {
  PlayClick();
  if (!playerController || !sharedData) return;
  // A local copy, so the deduction below takes effect only through SetInventory.
  PlayerInventory inventory = playerController->GetInventory();
  // Having exactly the price is enough: at a price of 50, 50 coins buy the moves and leave 0,
  // while 49 open the market with the inventory unchanged.
  if (inventory.coins < extraMovePrice) {
    if (childMenuListener) childMenuListener->OnClickMarket();
    return;
  }
  inventory.coins -= extraMovePrice;
  playerController->SetInventory(inventory);
  // Grants the count stored in the level, the same number the button showed.
  if (sharedData->gameUiHelper)
    sharedData->gameUiHelper->GiveExtraMoves(gameLevel ? gameLevel->extraMoveCount : 0);
  // Playing first, so closing the dialog keeps the player in the level.
  sharedData->SetStatePlaying();
  if (childMenuListener) childMenuListener->OnClickMenuClose();
}

void LevelFailedDialog::PlayClick() {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
}

}  // namespace tarsel
