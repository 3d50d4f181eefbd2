#include "game/Scripts/Menu/Dialogs/SettingsDialog.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/AmbienceHelper.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

const engine::Color kTrackOn(0.30f, 0.78f, 0.38f, 1);
const engine::Color kTrackOff(0.42f, 0.45f, 0.52f, 1);
// Canvas units the knob sits off the track's centre.
constexpr float kKnobTravel = 42;

engine::Button* firstButton(engine::Node* node) {
  if (!node) return nullptr;
  if (auto* button = node->getComponent<engine::Button>()) return button;
  for (engine::Node* child : node->children())
    if (engine::Button* b = firstButton(child)) return b;
  return nullptr;
}

void openLink(std::string_view url) {
  engine::PlatformServices::shared().urls().open(std::string(url));
}

}  // namespace

SettingsSwitch::SettingsSwitch(engine::Node* holder, Changed changed)
    : changed_(std::move(changed)) {
  button_ = firstButton(holder);
  if (!button_) return;
  engine::Node* root = button_->node();
  engine::Node* track = VantorUtils::findChildByName(root, "Track");
  track_ = track ? track->getComponent<engine::Image>() : root->getComponent<engine::Image>();
  knob_ = VantorUtils::findChildByName(root, "Knob");
  UiExtensions::SetOnClickListener(button_, [this] {
    on_ = !on_;
    Show();
    if (changed_) changed_(on_);
  });
}

void SettingsSwitch::SetIsOn(bool on) {
  on_ = on;
  Show();
}

void SettingsSwitch::Show() {
  if (track_) track_->color = on_ ? kTrackOn : kTrackOff;
  if (!knob_) return;
  const float x = on_ ? kKnobTravel : -kKnobTravel;
  // The layout places a widget with a rect; it is moved through its rect.
  if (auto* rect = knob_->getComponent<engine::UiRect>()) {
    rect->anchoredPosition.x = x;
  } else {
    const engine::Vec3 p = knob_->localPosition();
    knob_->setLocalPosition({x, p.y, p.z});
  }
}

SettingsDialog::SettingsDialog(engine::Node* dialog, MenuSharedData* shared)
    : tMenu(dialog), sharedData(shared) {
  if (dialog) {
    canvasGroup = dialog->getComponent<engine::OpacityGroup>();
    if (!canvasGroup) canvasGroup = dialog->addComponent<engine::OpacityGroup>();
  }
  playerController = &PlayerController::GetInstance();
  playerSettings = shared ? &shared->playerSettings : nullptr;
  ambienceHelper = shared ? shared->ambienceHelper : nullptr;
  UiExtensions::SetText(VantorUtils::findChildByName(dialog, "TxtTitle"),
                        std::string(XStrings::MAIN_MENU_TITLE_SETTINGS));
  engine::Node* settings = VantorUtils::findChildByName(dialog, GO_SETTINGS);
  tglSfxVolume =
      std::make_unique<SettingsSwitch>(VantorUtils::findChildByName(settings, GO_SFX_VOLUME),
                                       [this](bool on) { UpdateSfxVolume(on); });
  tglMusicVolume =
      std::make_unique<SettingsSwitch>(VantorUtils::findChildByName(settings, GO_MUSIC_VOLUME),
                                       [this](bool on) { UpdateMusicVolume(on); });
  tglPowerSaver =
      std::make_unique<SettingsSwitch>(VantorUtils::findChildByName(settings, GO_POWER_SAVER),
                                       [this](bool on) { UpdatePowerSaver(on); });
  if (playerSettings) {
    tglSfxVolume->SetIsOn(playerSettings->sfxVolume == 1.0f);
    tglMusicVolume->SetIsOn(playerSettings->musicVolume == 1.0f);
    tglPowerSaver->SetIsOn(playerSettings->powerSaveMode == 1);
  }
  SfxHelper* sfx = shared ? shared->sfxHelper : nullptr;
  auto click = [sfx] {
    if (sfx) sfx->PlayUiClick();
  };
  UiExtensions::SetOnClickListener(
      settings, BTN_TERMS_OF_SERVICE, [] { openLink(XConst::TERMS_URL); }, click);
  UiExtensions::SetOnClickListener(
      settings, BTN_PRIVACY_POLICY, [] { openLink(XConst::POLICY_URL); }, click);
  UiExtensions::SetOnClickListener(
      dialog, XConst::GO_MENU_BTN_CLOSE, [this] { OnClickClose(); }, click);
  UiExtensions::SetOnClickListener(
      dialog, GO_ABOUT_US, [] { openLink(XConst::URL_WEB_DEVELOPER_PAGE); }, click);
  if (dialog) dialog->setActive(false);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::Save() {
  if (playerSettings && playerController) playerController->SetPlayerSettings(*playerSettings);
}

void SettingsDialog::UpdateSfxVolume(bool on) {
  if (!playerSettings) return;
  playerSettings->sfxVolume = on ? 1.0f : 0.0f;
  Save();
  if (tMenu)
    if (auto* audio = tMenu->scene().service<engine::AudioSystem>())
      audio->setMasterVolume(playerSettings->sfxVolume);
  if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->UpdateSfxVolume();
}

void SettingsDialog::UpdateMusicVolume(bool on) {
  if (!playerSettings) return;
  playerSettings->musicVolume = on ? 1.0f : 0.0f;
  Save();
  if (ambienceHelper) ambienceHelper->UpdateMusicVolume();
}

void SettingsDialog::UpdatePowerSaver(bool on) {
  if (!playerSettings) return;
  playerSettings->powerSaveMode = on ? 1 : 0;
  Save();
  if (tMenu) MenuController::ApplyFramePacing(tMenu->scene(), playerSettings->powerSaveMode);
}

void SettingsDialog::OnClickClose() {
  if (sharedData && sharedData->menuUiHelper) sharedData->menuUiHelper->OnClickMenuClose();
}

void SettingsDialog::Show() {
  if (!tMenu) return;
  *shown_ = true;
  tMenu->setActive(true);
  AnimHelper::FadeIn(canvasGroup);
}

void SettingsDialog::Hide() {
  *shown_ = false;
  AnimHelper::FadeOut(canvasGroup, [shown = std::weak_ptr<bool>(shown_), dialog = tMenu] {
    auto still = shown.lock();
    if (still && !*still && dialog) dialog->setActive(false);
  });
}

}  // namespace tarsel
