#include "game/effects/FxFlare.h"

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

void FxFlare::onStart() {
  tweenAnimation = node()->getComponent<engine::TweenAnimation>();
  animDuration = tweenAnimation ? tweenAnimation->def().duration : 0;
  timeLeftForNextAnim = NextWait();
}

float FxFlare::NextWait() const {
  return VantorUtils::getRandomFloatBetween(intervalMin + animDuration, animDuration + intervalMax);
}

void FxFlare::onFixedUpdate() {
  timeLeftForNextAnim -= engine::Clock::kFixedDeltaTime;
  if (timeLeftForNextAnim >= 0) return;
  if (tweenAnimation) {
    tweenAnimation->restart();
    ++replays_;
  }
  timeLeftForNextAnim = NextWait();
}

}  // namespace tarsel
