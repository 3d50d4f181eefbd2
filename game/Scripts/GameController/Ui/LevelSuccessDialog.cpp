#include "game/Scripts/GameController/Ui/LevelSuccessDialog.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Analytics/FirebaseEvent.h"
#include "game/Scripts/Analytics/NegativeFeedbackType.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelUtils.h"
#include "game/profile/LevelStats.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

// White like the HUD counts: grey on the dark panel was hard to read.
constexpr engine::Color kFruitText = engine::Color::white();

// Null in gives null out, so a node missing from the layout only leaves its animation pointer
// null, which the users of these pointers check.
engine::TweenAnimation* firstTween(engine::Node* node) {
  return node ? node->getComponent<engine::TweenAnimation>() : nullptr;
}

}  // namespace

LevelSuccessDialog::LevelSuccessDialog(engine::Node* dialog, const GameLevel* level,
                                       GameSharedData* shared, ChildMenuListener* listener)
    : childMenuListener(listener),
      tLevelSuccessDialog(dialog),
      gameLevel(level),
      sharedData(shared),
      analytics(&FirebaseEvent::GetInstance()) {
  if (!tLevelSuccessDialog) {
    return;
  }
  engine::Node* d = tLevelSuccessDialog;
  cgLevelSuccessDialog = d->getComponent<engine::OpacityGroup>();
  if (!cgLevelSuccessDialog) cgLevelSuccessDialog = d->addComponent<engine::OpacityGroup>();
  d->setActive(true);

  UiExtensions::SetOnClickListener(d, BTN_NEXT_LEVEL, [this] { OnNextLevelClicked(); });
  UiExtensions::SetOnClickListener(d, BTN_RESTART_LEVEL, [this] { OnRestartLevelClicked(); });
  UiExtensions::SetOnClickListener(d, BTN_POSITIVE, [this] { OnPositiveClicked(); });
  UiExtensions::SetOnClickListener(d, BTN_NEGATIVE, [this] { OnNegativeClicked(); });
  UiExtensions::SetOnClickListener(d, BTN_NEUTRAL, [this] { OnNeutralClicked(); });
  UiExtensions::SetOnClickListener(d, XConst::GO_MENU_BTN_CLOSE, [this] { OnCloseClicked(); });
  btnNextLevel = UiExtensions::FindButton(d, BTN_NEXT_LEVEL);
  btnRestartLevel = UiExtensions::FindButton(d, BTN_RESTART_LEVEL);

  UiExtensions::SetText(VantorUtils::findChildByName(d, "TxtTitle"),
                        std::string(XStrings::TITLE_SUCCESS));
  txtLevelName = UiExtensions::FindTextBox(d, TXT_LEVEL_NAME);
  if (txtLevelName && gameLevel) txtLevelName->text = gameLevel->levelName;

  tFeedbackArea = VantorUtils::findChildByName(d, FEEDBACK_AREA);
  tweenFeedback = firstTween(tFeedbackArea);
  ddFeedback = UiExtensions::FindDropdown(d, DD_FEEDBACK);
  tStarsParent = TransformExtensions::FindChildByName(d, GO_STARS_PARENT);
  for (const char* base : {"ImgStarBase1", "ImgStarBase2", "ImgStarBase3"}) {
    starList.push_back(std::make_unique<GameUiStarController>(tStarsParent, base, "ImgStar"));
    // Empty until the count-up reaches the stars.
    starList.back()->Reset();
  }
  tFruitParent = VantorUtils::findChildByName(d, "FruitsParent");
  animFruitParent = firstTween(tFruitParent);
  txFruitCount = UiExtensions::FindTextBox(d, "TxtFruitCount");
  txFruitCountMax = UiExtensions::FindTextBox(d, "TxtFruitCountMax");
  imgFruitCount = VantorUtils::findChildByName(d, "ImgFruitCount");
  animFruitCount = firstTween(imgFruitCount);
  if (txFruitCount) txFruitCount->text = "0";

  d->setActive(false);
  for (engine::Text* text : {txFruitCount, txFruitCountMax})
    if (text) text->color = kFruitText;
  if (sharedData) sharedData->AddFrameListener(this);
}

LevelSuccessDialog::~LevelSuccessDialog() {
  // The list was given a plain pointer, so it must be taken out before the object goes. This also
  // means the shared data has to outlive the dialog.
  if (sharedData) sharedData->RemoveFrameListener(this);
}

// Stores the numbers for Show and onUpdate without starting anything. The label prefers the total
// in the shared data and uses the argument only when there is none: then 12 fruits give "/12".
void LevelSuccessDialog::SetInfo(int32_t fruitsTotal, int32_t fruitsCollected, int32_t starsTotal,
                                 int32_t starsCollected) {
  totalFruits = fruitsTotal;
  collectedFruits = fruitsCollected;
  totalStars = starsTotal;
  collectedStars = starsCollected;
  if (txFruitCountMax)
    txFruitCountMax->text =
        "/" + std::to_string(sharedData ? sharedData->fruitsTotal : totalFruits);
}

// Call it once for a won level, since each call reports a completion to the profile. The count-up
// goes on from currentCollectedFruitsDisplayCount, which is 0 in a new dialog.
void LevelSuccessDialog::Show() {
  if (sharedData && sharedData->playerController)
    sharedData->playerController->OnLevelCompleted(
        LevelStats(totalFruits, collectedFruits, totalStars, collectedStars));
  AnimHelper::FadeIn(cgLevelSuccessDialog);
  currentState = STATE_COLLECTIBLE_ANIMATIONS;
  currentStateTimeLeft = DELAY_COUNT_UP;
  if (tLevelSuccessDialog) tLevelSuccessDialog->setActive(true);
}

void LevelSuccessDialog::Hide() {
  AnimHelper::FadeOut(cgLevelSuccessDialog, [this, alive = alive_.token()] {
    if (alive.expired()) return;
    SetButtonsAvailability(true);
    if (tLevelSuccessDialog) tLevelSuccessDialog->setActive(false);
  });
}

// Takes at most one step a frame. With 3 fruits and 2 of 3 stars, frame rounding aside, the fruits
// are counted at 0.75, 0.80 and 0.85 s, the stars fill at 0.90 and 1.90 s, and the end is reported
// at 2.90 s.
void LevelSuccessDialog::onUpdate() {
  if (currentState != STATE_COLLECTIBLE_ANIMATIONS) return;
  currentStateTimeLeft -= FrameDeltaTime();
  if (currentStateTimeLeft > 0) return;
  SfxHelper* sfx = sharedData ? sharedData->sfxHelper : nullptr;
  if (currentCollectedFruitsDisplayCount < collectedFruits) {
    ++currentCollectedFruitsDisplayCount;
    if (txFruitCount) txFruitCount->text = std::to_string(currentCollectedFruitsDisplayCount);
    Pop(imgFruitCount, animFruitCount);
    if (sfx) sfx->PlayFruitCollect();
    // Added, not set: the overshoot of this frame counts towards the next step.
    currentStateTimeLeft += FRUIT_COLLECTIBLE_INTERVAL;
  } else if (ActivateSpawnAStar()) {
    if (sfx) sfx->PlayStarCounter();
    currentStateTimeLeft += STAR_COLLECTIBLE_INTERVAL;
  } else {
    Pop(tFruitParent, animFruitParent);
    // Set before the listener is called, so later frames return at the top and the end is reported
    // once for each Show.
    currentState = STATE_READY;
    if (childMenuListener) childMenuListener->OnLevelFinished();
  }
}

// Starts from the first star on every call and relies on TryStarCollection refusing a star that is
// already filled. With 3 stars and 2 earned, the first call stops at star 0 and the second at star
// 1; the third passes both, also activates the unearned star 2 and returns false. The size check
// keeps a totalStars above the number of widgets within starList.
bool LevelSuccessDialog::ActivateSpawnAStar() {
  for (int32_t i = 0; i < totalStars && i < static_cast<int32_t>(starList.size()); ++i) {
    starList[i]->Activate();
    if (i < collectedStars && starList[i]->TryStarCollection()) return true;
  }
  return false;
}

bool LevelSuccessDialog::NextLevelExists(int index) {
  // A malformed file still counts: the board reports it when it loads.
  std::string error;
  return LevelUtils::GetLevel(index, &error) != nullptr || !error.empty();
}

void LevelSuccessDialog::OnNextLevelClicked() {
  PlayClick();
  SetButtonsAvailability(false);
  SendFeedbackEvent();
  PlayerController* profile = sharedData ? sharedData->playerController : nullptr;
  const int next = profile ? profile->GetCurrentLevelIndex() : 0;
  if (next < XConst::MAX_LEVEL_COUNT && NextLevelExists(next)) {
    if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayGameStart();
    if (childMenuListener) childMenuListener->OnClickMenuClose();
    // Rebuilds the dialogs: nothing of this object may be touched after it
    // but the listener, which outlives it.
    ChildMenuListener* listener = childMenuListener;
    if (sharedData && sharedData->gameController) sharedData->gameController->ReloadMap(next);
    if (listener) listener->OnClickMenuClose();
    return;
  }
  // Every shipped level is done. The profile goes back to the last one, so
  // the next start has a board to play instead of an empty one.
  if (profile && next > 0 && !NextLevelExists(next)) profile->SetCurrentLevelIndex(next - 1);
  // The message takes this dialog's place: closing it must not bring this
  // one back, which would store the result again.
  ChildMenuListener* listener = childMenuListener;
  if (listener) listener->OnClickMenuClose();
  if (listener)
    listener->OnShowMessageDialog(XConst::DIALOG_ID_NO_MORE_LEVEL, XStrings::TITLE_NO_MORE_LEVEL,
                                  XStrings::MESSAGE_NO_MORE_LEVEL, XStrings::MENU);
}

void LevelSuccessDialog::OnRestartLevelClicked() {
  PlayClick();
  SetButtonsAvailability(false);
  SendFeedbackEvent();
  // Sent ahead of the reload, so the moves left are those of the play just won.
  if (analytics && sharedData)
    analytics->SendLevelSuccessRestartEvent(sharedData->GetTotalMovesLeft());
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayGameStart();
  PlayerController* profile = sharedData ? sharedData->playerController : nullptr;
  // Without a profile there is no index to go back to. Past this check sharedData cannot be null,
  // because the profile was read from it.
  if (!profile) return;
  // Show() moved the profile on to the next level; the restart plays this one.
  const int level = profile->GetCurrentLevelIndex() - 1;
  // If level index 4 was won, the profile stands at 5 and goes back to 4 here. It is written
  // before the reload so that profile and map agree on the level.
  profile->SetCurrentLevelIndex(level);
  ChildMenuListener* listener = childMenuListener;
  if (sharedData->gameController) sharedData->gameController->ReloadMap(level);
  if (listener) listener->OnClickMenuClose();
}

// Leaves without sending the verdict; among the click handlers only next and restart send it.
void LevelSuccessDialog::OnCloseClicked() {
  PlayClick();
  if (!childMenuListener) return;
  childMenuListener->OnClickMenuClose();
  childMenuListener->LoadMenuScene();
}

// Playing backwards closes the list of reasons if an earlier negative click opened it. The verdict
// is only stored, so a later click can still replace it.
void LevelSuccessDialog::OnPositiveClicked() {
  PlayClick();
  if (tweenFeedback) tweenFeedback->playBackwards();
  feedbackType = FeedbackType::Positive;
}

void LevelSuccessDialog::OnNeutralClicked() {
  PlayClick();
  if (tweenFeedback) tweenFeedback->playBackwards();
  feedbackType = FeedbackType::Neutral;
}

void LevelSuccessDialog::OnNegativeClicked() {
  PlayClick();
  // Forwards reveals the list of reasons.
  if (tweenFeedback) tweenFeedback->playForward();
  // The reason is not read here but when the verdict is sent, so the player can still change the
  // dropdown after this click.
  feedbackType = FeedbackType::Negative;
}

// Going back to Undefined afterwards makes a verdict go out once, however many buttons call this.
// The reason index goes along with every kind of verdict and is 0 when there is no dropdown.
void LevelSuccessDialog::SendFeedbackEvent() {
  if (feedbackType == FeedbackType::Undefined) return;
  if (analytics)
    analytics->SendFeedbackEvent(
        feedbackType, NegativeFeedbackTypeFromIndex(ddFeedback ? ddFeedback->value() : 0));
  feedbackType = FeedbackType::Undefined;
}

void LevelSuccessDialog::SetButtonsAvailability(bool isAvailable) {
  UiExtensions::SetClickable(btnNextLevel, isAvailable);
  UiExtensions::SetClickable(btnRestartLevel, isAvailable);
}

// Restarting, rather than just playing, makes each fruit pop anew even while the pop of the one
// before is still running.
void LevelSuccessDialog::Pop(engine::Node* widget, engine::TweenAnimation* tween) {
  if (!widget) return;
  widget->setLocalScale(engine::Vec3(0.5f, 0.5f, 0.5f));
  if (tween) tween->restart();
}

void LevelSuccessDialog::PlayClick() {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
}

// Without a node or a clock this is 0, so the timer does not move and the count-up stands still.
float LevelSuccessDialog::FrameDeltaTime() const {
  if (!tLevelSuccessDialog) return 0;
  const engine::Clock* clock = tLevelSuccessDialog->scene().service<engine::Clock>();
  return clock ? clock->deltaTime() : 0;
}

}  // namespace tarsel
