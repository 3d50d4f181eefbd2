#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/time/Countdown.h"

namespace engine {
class TweenAnimation;
}

namespace tarsel {

// Replays its object's authored tween from the start at random intervals:
// each wait is drawn in [intervalMin + d, d + intervalMax], d being the
// tween's duration, so a flash never cuts the one before short.
class FxFlare : public engine::Behaviour {
 public:
  // Fields, in the order the rest of the game knows them.
  engine::TweenAnimation* tweenAnimation = nullptr;
  float duration = 0;  // not used
  engine::Countdown timeLeftForNextAnim;
  float animDuration = 0;
  // Authored, seconds.
  float intervalMin = 1;
  float intervalMax = 3;

  // How many times the tween was started again (diagnostics and tests).
  int replays() const { return replays_; }

 protected:
  void onStart() override;
  void onFixedUpdate() override;

 private:
  float NextWait() const;
  int replays_ = 0;
};

}  // namespace tarsel
