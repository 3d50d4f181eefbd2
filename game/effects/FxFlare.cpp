#include "game/effects/FxFlare.h"

#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

void FxFlare::onStart() {
  tweenAnimation = node()->getComponent<engine::TweenAnimation>();
  animDuration = tweenAnimation ? tweenAnimation->def().duration : 0;
  timeLeftForNextAnim.start(NextWait());
}

float FxFlare::NextWait() const {
  return VantorUtils::getRandomFloatBetween(intervalMin + animDuration, animDuration + intervalMax);
}

void FxFlare::onFixedUpdate() {
  if (!timeLeftForNextAnim.tick(engine::Clock::kFixedDeltaTime)) return;
  if (tweenAnimation) {
    tweenAnimation->restart();
    ++replays_;
  }
  timeLeftForNextAnim.start(NextWait());
}

}  // namespace tarsel
