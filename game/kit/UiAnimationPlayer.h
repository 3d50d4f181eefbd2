#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace tarsel {

// The kit's animation player for interface widgets: named states ("AnimDown",
// "AnimUp", "IdleNoAnim"), boolean flags, and a controller path naming the
// authored set of states. The button states are drawn as a short press
// (scale to PRESSED_SCALE) and release (back to 1) through the scene's tweens.
class UiAnimationPlayer : public engine::Component {
 public:
  static constexpr float PRESSED_SCALE = 0.92f;
  static constexpr float DURATION_DOWN = 0.08f;  // seconds
  static constexpr float DURATION_UP = 0.12f;

  std::string controllerPath;
  // Plays on unscaled time, so it moves while the game is paused.
  bool unscaledTime = false;

  void Play(std::string_view state);
  // Stops any playback where it is; the state is then "".
  void StopPlayback();
  const std::string& currentState() const { return state_; }
  // How many times a state was played (diagnostics and tests).
  int playCount() const { return plays_; }
  void SetBool(std::string_view flag, bool value) { flags_[std::string(flag)] = value; }
  bool GetBool(std::string_view flag) const;

 private:
  std::string state_;
  int plays_ = 0;
  std::map<std::string, bool, std::less<>> flags_;
};

}  // namespace tarsel
