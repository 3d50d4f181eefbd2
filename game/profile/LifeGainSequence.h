#pragma once

#include <array>

#include "engine/math/Vec3.h"

namespace tarsel {

// The timing of the heart celebration after lives are bought, apart from
// its drawing: five hearts burst out, spread over 2 s, then fly one after
// another, 0.2 s apart, into the life icon. The animation that owns the
// hearts, particles and sounds calls Step() every physics step and plays
// what it returns.
class LifeGainSequence {
 public:
  static constexpr int STATE_IDLE = 0;
  static constexpr int STATE_SPAWN = 1;
  static constexpr int STATE_ICON_MOVE_0 = 2;
  static constexpr int STATE_ICON_MOVE_4 = 6;
  static constexpr int ICON_COUNT = 5;

  // Seconds.
  static constexpr float DURATION_SPREAD = 2.0f;
  static constexpr float DURATION_LAUNCH_INTERVAL = 0.2f;
  static constexpr float DURATION_FLIGHT = 1.0f;
  static constexpr float DURATION_ICON_POP = 0.2f;
  static constexpr float ICON_POP_SCALE = 0.5f;
  // Where the hearts spread to, in the local space of "LifeGainAnim".
  static constexpr std::array<engine::Vec3, ICON_COUNT> SPREAD_POSITIONS = {
      engine::Vec3{-1.1f, -0.25f, 0.0f}, engine::Vec3{-0.7f, 0.25f, 0.0f},
      engine::Vec3{0.0f, 0.5f, 0.0f}, engine::Vec3{0.7f, 0.25f, 0.0f},
      engine::Vec3{1.1f, -0.25f, 0.0f}};

  // What one physics step asks of the animation.
  struct Step {
    // Show particles and hearts at the origin, spread them (ease-out-quad,
    // DURATION_SPREAD), play the level-start sound.
    bool spawn = false;
    // Heart to send to the target (fruit-spawn sound, ease-in-out-quad,
    // DURATION_FLIGHT; on arrival hide it, fruit-collect sound, pop the life
    // icon from ICON_POP_SCALE back to 1, ease-out-elastic); -1: none.
    int launchIcon = -1;
    // The last heart is on its way: hide the particles.
    bool finished = false;
  };

  // Begins a run at the next step. The timer is not reset, so a run started
  // right after another waits for the 0.2 s its last launch left.
  void Start() { currentState = STATE_SPAWN; }
  Step Advance(float fixedDeltaTime);

  int CurrentState() const { return currentState; }
  float CurrentStateTimeLeft() const { return currentStateTimeLeft; }

 private:
  int currentState = STATE_IDLE;
  float currentStateTimeLeft = 0;
};

}  // namespace tarsel
