#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Button;
class Image;
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class AmbienceHelper;
class MenuSharedData;
class PlayerController;
class PlayerSettings;

// An on/off switch of the settings dialog: a button whose track turns green
// and whose knob slides right when on.
class SettingsSwitch {
 public:
  using Changed = std::function<void(bool on)>;
  // The first button at or under `holder`; its children "Knob" and "Track"
  // (either may be missing) show the state.
  SettingsSwitch(engine::Node* holder, Changed changed);
  // Shows the state without telling the listener.
  void SetIsOn(bool on);
  bool IsOn() const { return on_; }
  engine::Button* button() const { return button_; }

 private:
  void Show();

  engine::Button* button_ = nullptr;
  engine::Image* track_ = nullptr;
  engine::Node* knob_ = nullptr;
  Changed changed_;
  bool on_ = false;
};

// The settings dialog ("MenuSettings"): sound, music and power saving, each
// stored at once, and the links to the privacy policy, the terms and the
// developer's store page.
class SettingsDialog {
 public:
  static constexpr std::string_view GO_SETTINGS = "Settings";
  static constexpr std::string_view GO_SFX_VOLUME = "SfxVolume";
  static constexpr std::string_view GO_MUSIC_VOLUME = "MusicVolume";
  static constexpr std::string_view GO_POWER_SAVER = "PowerSaver";
  static constexpr std::string_view GO_ABOUT_US = "BtnAboutUs";
  static constexpr std::string_view BTN_PRIVACY_POLICY = "PrivacyPolicy";
  static constexpr std::string_view BTN_TERMS_OF_SERVICE = "TermsOfService";

  SettingsDialog(engine::Node* tMenu, MenuSharedData* sharedData);
  ~SettingsDialog();
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  // Sound off silences everything, music included.
  void UpdateSfxVolume(bool on);
  void UpdateMusicVolume(bool on);
  // 30 frames a second on every second refresh when on, else 60.
  void UpdatePowerSaver(bool on);
  void OnClickClose();
  void Show();
  void Hide();

  engine::Node* tMenu = nullptr;
  MenuSharedData* sharedData = nullptr;
  engine::OpacityGroup* canvasGroup = nullptr;
  std::unique_ptr<SettingsSwitch> tglSfxVolume;
  std::unique_ptr<SettingsSwitch> tglMusicVolume;
  std::unique_ptr<SettingsSwitch> tglPowerSaver;
  PlayerController* playerController = nullptr;
  // The menu's record (read at the menu's start), changed in place.
  PlayerSettings* playerSettings = nullptr;
  AmbienceHelper* ambienceHelper = nullptr;

 private:
  void Save();
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
};

}  // namespace tarsel
