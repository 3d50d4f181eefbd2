#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "game/kit/AudioHelper.h"

namespace tarsel {

// Base of the kit's overlay panels: a four-state open/close cycle on the
// dialog's root object, with optional open and close sounds. The opening and
// closing states count down real (unscaled) time, so dialogs open and close
// while the game is paused.
class BaseCanvasDialog : public engine::Behaviour {
 public:
  static constexpr int32_t KEY_AUDIO_SHOW = 0;
  static constexpr int32_t KEY_AUDIO_HIDE = 1;
  static constexpr int32_t STATE_OPENING = 0;
  static constexpr int32_t STATE_VISIBLE = 1;
  static constexpr int32_t STATE_CLOSING = 2;
  static constexpr int32_t STATE_GONE = 3;
  // Seconds of the opening and of the closing state.
  static constexpr float DURATION_TRANSITION = 0.1f;
  static constexpr std::string_view PATH_AUDIO_SHOW = "_Vantor/Audio/dialog_open2";
  static constexpr std::string_view PATH_AUDIO_HIDE = "_Vantor/Audio/dialog_close0";
  static constexpr float AUDIO_MAX_DISTANCE = 100.0f;

  // Activates the dialog and starts opening it.
  void show();
  // Starts closing it; the object is switched off when the closing ends.
  void hide();

  int32_t state() const { return currentState; }

  AudioHelper audioHelper;
  int32_t currentState = STATE_GONE;
  float currentStateTimeLeft = 1;
  // Whether the dialog starts shown; set by show(), cleared when closing ends.
  bool isVisible = false;
  bool isAudioEnabled = false;

 protected:
  virtual void onAwake() {}
  virtual void onDialogUpdate() {}
  virtual void onDialogFixedUpdate() {}
  virtual void onShow() {}
  virtual void onVisible() {}
  virtual void onHide() {}

  void onAttach() override;
  void onUpdate() override;
  void onFixedUpdate() override;

 private:
  float UnscaledDeltaTime();
};

}  // namespace tarsel
