#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "game/Monetize/AdProviderResultListener.h"

namespace engine {
class Image;
class Node;
class TweenAnimation;
class UiRect;
}  // namespace engine

namespace tarsel {

class AdController;
class GameSharedData;
class GameUiHelper;
class PlayerSettings;

// The settings button of the game screen and its fan of buttons: music on
// or off, sound on or off, and leave the level (through the exit
// confirmation). It is also the banner's result listener: while a banner is
// loaded the bottom bar sits BANNER_HEIGHT units higher.
class GameUiSettingsController : public AdProviderResultListener {
 public:
  // Canvas units the bottom bar moves up while a banner shows.
  static constexpr float BANNER_HEIGHT = 75.0f;
  static constexpr std::string_view GO_GUI_BOTTOM = "GuiBottom";
  static constexpr std::string_view GO_SETTINGS_AREA = "SettingsArea";
  static constexpr std::string_view BTN_SETTINGS = "BtnSettings";
  static constexpr std::string_view BTN_EXIT = "BtnExit";
  static constexpr std::string_view BTN_SOUND = "BtnSound";
  static constexpr std::string_view BTN_BACKGROUND_MUSIC = "BtnBackgroundMusic";
  // A button's icon is its child "Icon", or the button's own image.
  static constexpr std::string_view GO_ICON = "Icon";
  // The icons, as sprites of the interface atlas.
  static constexpr std::string_view PATH_IMAGE_CLOSE = "cross";
  static constexpr std::string_view PATH_IMAGE_SETTNGS = "gear";
  static constexpr std::string_view PATH_BG_MUSIC_ENABLED = "note";
  static constexpr std::string_view PATH_BG_MUSIC_DISABLED = "note-off";
  static constexpr std::string_view PATH_SOUND_ENABLED = "speaker";
  static constexpr std::string_view PATH_SOUND_DISABLED = "speaker-off";
  // Seconds: each fan button's scale, and the stagger between them.
  static constexpr float DURATION_FAN_SCALE = 0.36f;
  static constexpr float DELAY_FAN_STEP = 0.2f;

  // `ads` null: the game's AdController.
  GameUiSettingsController(GameUiHelper* gameUiHelper, GameSharedData* sharedData,
                           AdController* ads = nullptr);
  ~GameUiSettingsController() override;
  GameUiSettingsController(const GameUiSettingsController&) = delete;
  GameUiSettingsController& operator=(const GameUiSettingsController&) = delete;

  void onStart() override;
  void onLateUpdate() override;

  void OnSettingsClicked();
  void ShowMenu();
  void HideMenu();
  void OnBackgroundMusicClicked();
  void OnSoundClicked();
  void SetBgMusicImage();
  void SetSoundImage();
  // The settings button's flip reached its end: swap the icon, flip back.
  void OnComplete();
  void ScaleAnim(engine::Node* btn, float to, float delay);

  void OnAdLoaded(AdType adType) override;
  void OnAdLoadFailed(const std::string& errorMessage, AdType adtype) override;

  engine::Node* tSettingsArea = nullptr;
  GameSharedData* sharedData = nullptr;
  // The play state's copy of the profile's settings.
  PlayerSettings* playerSettings = nullptr;
  bool isVisible = false;
  engine::Node* btnExit = nullptr;
  engine::Node* btnSound = nullptr;
  engine::Node* btnBackgroundMusic = nullptr;
  engine::Node* btnSettings = nullptr;
  // The designer's flip on the settings button; null when content has none.
  engine::TweenAnimation* tweenSettings = nullptr;
  engine::Node* tMenu = nullptr;
  engine::Node* tGuiBottom = nullptr;
  engine::UiRect* rectGuiBottom = nullptr;
  bool updateBottomGuiPosition = false;
  engine::Vec2 anchoredPosition;
  float originalPos = 0;

 private:
  void Init(GameUiHelper* gameUiHelper);
  void PlayClick();
  void FlipSettingsButton();
  static engine::Image* IconOf(engine::Node* button);

  AdController* ads_ = nullptr;
};

}  // namespace tarsel
