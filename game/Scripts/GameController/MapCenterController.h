#pragma once

#include <cstdint>

#include "engine/input/Finger.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Node;
}

namespace tarsel {

// Spins the board pivot ("MapCenter") with a horizontal swipe. The camera and
// the success effects hang from the pivot while the board does not, so the
// view orbits the board. A release after a fast swipe lets the pivot coast.
class MapCenterController : public engine::Behaviour {
 public:
  // Pixels of horizontal movement in one frame that start a spin.
  static constexpr double PARAM = 10;
  // A last movement above this many pixels coasts on release.
  static constexpr double PARAM2 = 10;
  // Largest per-frame movement that counts, pixels.
  static constexpr float MAX_DELTA = 100;
  // Pixels of movement per degree of spin.
  static constexpr float PIXELS_PER_DEGREE = 5;
  // Seconds of coasting per degree.
  static constexpr float COAST_SECONDS_PER_DEGREE = 0.01f;
  static constexpr float DURATION_ROTATE_INITIAL = 0.5f;
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_SCROLLING = 1;

  // The last horizontal movement that counted, pixels, within ±100.
  float lastDelta = 0;
  int32_t state = STATE_IDLE;

  // Called by the touch input while this is enabled.
  void OnGesture(const engine::FingerList& fingers);
  void OnFingerUp(const engine::Finger& finger);
  void OnFingerDown(const engine::Finger& finger);
  // Turns the pivot to the local Euler angles `vector` over 0.5 s.
  void RotateInitialPosition(engine::Vec3 vector);

  // While this object exists and is inactive no finger reaches the pivot
  // (the scene's touch switch). Null: always listens.
  void SetTouchSwitch(const engine::Node* touchSwitch);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool TouchAllowed() const;
  void StopCoasting();

  engine::ListenerHandle gestureHandle_, fingerUpHandle_, fingerDownHandle_;
  int touchSwitchId_ = 0;
};

}  // namespace tarsel
