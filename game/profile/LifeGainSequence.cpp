#include "game/profile/LifeGainSequence.h"

namespace tarsel {
namespace {

// Repeated float steps land a hair above zero; that is not worth a step.
constexpr float kRounding = 1e-4f;

}  // namespace

LifeGainSequence::Step LifeGainSequence::Advance(float fixedDeltaTime) {
  Step step;
  if (currentState == STATE_IDLE) return step;
  if (fixedDeltaTime > 0) currentStateTimeLeft -= fixedDeltaTime;
  if (currentStateTimeLeft > kRounding) return step;
  if (currentState == STATE_SPAWN) {
    step.spawn = true;
    currentState = STATE_ICON_MOVE_0;
    currentStateTimeLeft = DURATION_SPREAD;
    return step;
  }
  step.launchIcon = currentState - STATE_ICON_MOVE_0;
  currentStateTimeLeft = DURATION_LAUNCH_INTERVAL;
  if (currentState == STATE_ICON_MOVE_4) {
    currentState = STATE_IDLE;
    step.finished = true;
  } else {
    ++currentState;
  }
  return step;
}

}  // namespace tarsel
