#pragma once

#include <string_view>

namespace tarsel {

// Values of the in-house kit: kit resource paths, button animation names and
// the development switch.
//
// "Running in the editor" means a developer session: the environment
// variable TARSEL_DEV is exactly "1" when the program starts, or `tarsel
// --dev`. Developer sessions get the kit log and the developer tools whatever
// forceDevelopment says; every other run (a player's device, the browser)
// gets them only when forceDevelopment was set in the build.
struct VantorConst {
  // Start-up value, off by default; the build setting TARSEL_DEVELOPMENT
  // (`cmake -DTARSEL_DEVELOPMENT=ON`) turns it on to get the developer tools
  // on a device.
#ifdef TARSEL_FORCE_DEVELOPMENT
  static inline bool forceDevelopment = true;
#else
  static inline bool forceDevelopment = false;
#endif

  // True when TARSEL_DEV=1 is in the environment. Read on every call; the
  // switch below keeps the answer seen at start-up.
  static bool isRunningInEditor();
  // The rule behind IsDevelopmentEnabled, apart so it can be checked.
  static constexpr bool developmentEnabled(bool inEditor, bool forced) {
    return inEditor || forced;
  }

  // Start-up value: switches on the developer panel, the frame-time overlay
  // and (with VantorUtils::shouldLog) the kit log.
  static inline bool IsDevelopmentEnabled =
      developmentEnabled(isRunningInEditor(), forceDevelopment);
  // A developer session asked for on the command line (`--dev`): call before
  // the first scene loads, since scenes read the switch when they start.
  static void EnableDevelopment() {
    IsDevelopmentEnabled = true;
  }

  static constexpr std::string_view PATH_HEALTH_BAR = "_Vantor/UiComponent/HealthBar/HealthBarRoot";
  static constexpr std::string_view PATH_HEALTH_CHANGE_VALUE_OBJECT =
      "_Vantor/UiComponent/HealthBar/HealthChangeValue";
  static constexpr std::string_view PATH_SPEECH_BUBBLE =
      "_Vantor/UiComponent/SpeechBubble/SpeechBubble";
  static constexpr std::string_view ANIMATOR_CONTROLLER_BUTTON =
      "_Vantor/Animator/ButtonAnimator/ButtonAnimationsController";
  static constexpr std::string_view ANIMATION_NONE = "IdleNoAnim";
  static constexpr std::string_view ANIMATION_TOUCH_DOWN = "AnimDown";
  static constexpr std::string_view ANIMATION_TOUCH_UP = "AnimUp";
  static constexpr std::string_view PREFAB_CANVAS_DIALOG =
      "_Vantor/UiComponent/CanvasDialog/CanvasDialog";
  static constexpr std::string_view PREFAB_DEV_TOOL_ITEM = "_Vantor/_DevTool/DevToolDialogItem";
  static constexpr std::string_view PREFAB_DEV_TOOL = "_Vantor/_DevTool/DevTool";
  static constexpr std::string_view AUDIO_UI_BTN_DOWN = "_Vantor/Audio/ButtonDown";
  static constexpr std::string_view AUDIO_UI_BTN_UP = "_Vantor/Audio/ButtonUp";
  static constexpr std::string_view AUDIO_UI_DIALOG_SHOW = "_Vantor/Audio/dialog_open2";
  static constexpr std::string_view AUDIO_UI_DIALOG_HIDE = "_Vantor/Audio/dialog_close0";
};

}  // namespace tarsel
