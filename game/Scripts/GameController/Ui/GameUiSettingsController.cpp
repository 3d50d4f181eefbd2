/*
 * Opens and closes a fan of buttons, toggles music and sound, and shifts the bottom bar for
 * banners. Init finds the nodes, attaches the click handlers and registers for banner results;
 * after that, everything is driven by clicks and callbacks. The flag isVisible is the one record
 * of whether the fan is open, and both the scaling and the icon swap follow it. Volume toggles
 * change the play state's settings first, then pass them to the profile and tell the audio helpers
 * to update. Ad results merely store a target position, which the next late update writes to the
 * bar.
 */
#include "game/Scripts/GameController/Ui/GameUiSettingsController.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/Monetize/AdController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

// The ads argument is stored before Init runs, because Init replaces it with the global controller
// only when it is null.
GameUiSettingsController::GameUiSettingsController(GameUiHelper* gameUiHelper,
                                                   GameSharedData* shared, AdController* ads)
    : sharedData(shared), ads_(ads) {
  Init(gameUiHelper);
}

// The ad controller was given a raw pointer to this object, so it has to be dropped here.
GameUiSettingsController::~GameUiSettingsController() {
  if (ads_) ads_->ClearListener(this);
}

// Every node may be missing: a button that isn't found gets no handler, and the other methods
// check for null before using it.
void GameUiSettingsController::Init(GameUiHelper* gameUiHelper) {
  tMenu = sharedData ? sharedData->canvas : nullptr;
  playerSettings = sharedData ? &sharedData->playerSettings : nullptr;
  tSettingsArea = VantorUtils::findChildByName(tMenu, GO_SETTINGS_AREA);
  btnSettings = VantorUtils::findChildByName(tSettingsArea, BTN_SETTINGS);
  btnExit = VantorUtils::findChildByName(tSettingsArea, BTN_EXIT);
  btnSound = VantorUtils::findChildByName(tSettingsArea, BTN_SOUND);
  btnBackgroundMusic = VantorUtils::findChildByName(tSettingsArea, BTN_BACKGROUND_MUSIC);

  auto click = [this] { PlayClick(); };
  if (btnSettings)
    UiExtensions::SetOnClickListener(
        btnSettings, BTN_SETTINGS, [this] { OnSettingsClicked(); }, click);
  if (btnExit)
    UiExtensions::SetOnClickListener(
        btnExit, BTN_EXIT,
        [gameUiHelper] {
          // The helper isn't kept in a field, so the handler carries its own copy of the pointer
          // and the helper must outlive the button's use.
          if (gameUiHelper) gameUiHelper->OnCLickConfirmExit();
        },
        click);
  if (btnSound)
    UiExtensions::SetOnClickListener(
        btnSound, BTN_SOUND, [this] { OnSoundClicked(); }, click);
  if (btnBackgroundMusic)
    UiExtensions::SetOnClickListener(
        btnBackgroundMusic, BTN_BACKGROUND_MUSIC, [this] { OnBackgroundMusicClicked(); }, click);
  // The fan starts closed.
  for (engine::Node* b : {btnExit, btnSound, btnBackgroundMusic})
    if (b) b->setLocalScale({0, 0, 0});

  tGuiBottom = VantorUtils::findChildByName(tMenu, GO_GUI_BOTTOM);
  rectGuiBottom = tGuiBottom ? tGuiBottom->getComponent<engine::UiRect>() : nullptr;
  if (rectGuiBottom) {
    // The bar's resting place, read before the banner listener is registered below, since both ad
    // callbacks calculate from originalPos.
    anchoredPosition = rectGuiBottom->anchoredPosition;
    originalPos = anchoredPosition.y;
  }
  SetBgMusicImage();
  SetSoundImage();
  if (engine::Image* icon = IconOf(btnSettings)) icon->sprite = std::string(PATH_IMAGE_SETTNGS);

  // The resolved controller is kept, so the destructor clears the listener on the same one it was
  // set on.
  if (!ads_) ads_ = &AdController::GetInstance();
  ads_->SetBannerListener(this);
  // Also here: the HUD may be built after the listeners' start has run.
  onStart();
}

// Safe to repeat, as it looks up the same component again. If the button has no tween,
// tweenSettings stays null and FlipSettingsButton swaps the icon directly.
void GameUiSettingsController::onStart() {
  tweenSettings = btnSettings ? btnSettings->getComponent<engine::TweenAnimation>() : nullptr;
  if (tweenSettings) tweenSettings->setOnComplete([this] { OnComplete(); });
}

// Applies the latest stored position once and resets the flag. If two ad results arrive before the
// same late update, the last one wins.
void GameUiSettingsController::onLateUpdate() {
  if (!updateBottomGuiPosition) return;
  updateBottomGuiPosition = false;
  if (rectGuiBottom) rectGuiBottom->anchoredPosition = anchoredPosition;
}

void GameUiSettingsController::OnSettingsClicked() {
  if (isVisible) {
    HideMenu();
  } else {
    ShowMenu();
  }
}

// isVisible is set first because the flip picks its icon from it. The buttons start at 0, 0.2 and
// 0.4 seconds, and with 0.36 seconds each the last one ends at 0.76.
void GameUiSettingsController::ShowMenu() {
  isVisible = true;
  ScaleAnim(btnBackgroundMusic, 1, 0);
  ScaleAnim(btnSound, 1, DELAY_FAN_STEP);
  ScaleAnim(btnExit, 1, 2 * DELAY_FAN_STEP);
  FlipSettingsButton();
}

// Folds in the reverse order of ShowMenu, exit button first. It may also be called on a closed
// fan, as LevelFailedDialog does after a reload: the buttons then scale to the zero they already
// have.
void GameUiSettingsController::HideMenu() {
  isVisible = false;
  ScaleAnim(btnExit, 0, 0);
  ScaleAnim(btnSound, 0, DELAY_FAN_STEP);
  ScaleAnim(btnBackgroundMusic, 0, 2 * DELAY_FAN_STEP);
  FlipSettingsButton();
}

void GameUiSettingsController::FlipSettingsButton() {
  if (tweenSettings) {
    tweenSettings->playForward();
  } else {
    // No flip authored: swap the icon at once.
    if (engine::Image* icon = IconOf(btnSettings))
      icon->sprite = std::string(isVisible ? PATH_IMAGE_CLOSE : PATH_IMAGE_SETTNGS);
  }
}

// The icon is chosen when the flip ends, not when it starts, so a tap during the flip still leads
// to the icon of the newest state.
void GameUiSettingsController::OnComplete() {
  if (engine::Image* icon = IconOf(btnSettings))
    icon->sprite = std::string(isVisible ? PATH_IMAGE_CLOSE : PATH_IMAGE_SETTNGS);
  if (tweenSettings) tweenSettings->playBackwards();
}

void GameUiSettingsController::ScaleAnim(engine::Node* btn, float to, float delay) {
  if (!btn) return;
  engine::TweenManager* tweens = btn->scene().service<engine::TweenManager>();
  // Without a tween service the button jumps straight to its final scale and the delay is ignored,
  // so the fan still works.
  if (!tweens) {
    btn->setLocalScale({to, to, to});
    return;
  }
  // A quick second tap takes over from the first one's tween.
  tweens->kill(btn);
  // OutBack runs slightly past the target before settling, and unscaled time keeps the fan
  // independent of the game's time scale.
  tweens->scale(*btn, {to, to, to}, DURATION_FAN_SCALE)
      .setDelay(delay)
      .setEase(engine::Ease::OutBack)
      .setUnscaledTime();
}

void GameUiSettingsController::OnBackgroundMusicClicked() {
  if (!playerSettings) return;
  // Values within 0.01 of full turn to 0 and all others to 1, so a stored 0.5 goes to full volume
  // on the first tap, not to silence.
  playerSettings->musicVolume = std::fabs(playerSettings->musicVolume - 1.0f) < 0.01f ? 0.0f : 1.0f;
  SetBgMusicImage();
  if (sharedData && sharedData->playerController)
    sharedData->playerController->SetPlayerSettings(*playerSettings);
  if (sharedData && sharedData->ambienceHelper) sharedData->ambienceHelper->UpdateMusicVolume();
}

void GameUiSettingsController::OnSoundClicked() {
  if (!playerSettings) return;
  // Only exactly 1 mutes; 0 and 0.5 both go to 1.
  playerSettings->masterVolume = playerSettings->masterVolume == 1.0f ? 0.0f : 1.0f;
  SetSoundImage();
  if (sharedData && sharedData->playerController)
    sharedData->playerController->SetPlayerSettings(*playerSettings);
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->UpdateSfxVolume();
  // The music's volume is master × music too.
  if (sharedData && sharedData->ambienceHelper) sharedData->ambienceHelper->UpdateMusicVolume();
}

void GameUiSettingsController::SetBgMusicImage() {
  engine::Image* icon = IconOf(btnBackgroundMusic);
  if (!icon || !playerSettings) return;
  // Counts as off only below 0.01, so a volume of 0.5 shows the enabled icon.
  const bool off = std::fabs(playerSettings->musicVolume) < 0.01f;
  icon->sprite = std::string(off ? PATH_BG_MUSIC_DISABLED : PATH_BG_MUSIC_ENABLED);
}

void GameUiSettingsController::SetSoundImage() {
  engine::Image* icon = IconOf(btnSound);
  if (!icon || !playerSettings) return;
  const bool off = std::fabs(playerSettings->masterVolume) < 0.01f;
  icon->sprite = std::string(off ? PATH_SOUND_DISABLED : PATH_SOUND_ENABLED);
}

void GameUiSettingsController::OnAdLoaded(AdType /*adType*/) {
  // Calculated from the resting height, not the current one, so repeated loads don't add up: from
  // 20 the bar goes to 95 each time.
  anchoredPosition.y = originalPos + BANNER_HEIGHT;
  updateBottomGuiPosition = true;
}

void GameUiSettingsController::OnAdLoadFailed(const std::string& /*errorMessage*/,
                                              AdType /*adtype*/) {
  // Returns to the resting height, which changes nothing visible if no banner had raised the bar.
  anchoredPosition.y = originalPos;
  updateBottomGuiPosition = true;
}

void GameUiSettingsController::PlayClick() {
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
}

// An "Icon" child without an image falls through to the button's own image. The result can be
// null, so callers check it.
engine::Image* GameUiSettingsController::IconOf(engine::Node* button) {
  if (!button) return nullptr;
  if (engine::Node* icon = button->findChild(GO_ICON))
    if (auto* image = icon->getComponent<engine::Image>()) return image;
  return button->getComponent<engine::Image>();
}

}  // namespace tarsel
