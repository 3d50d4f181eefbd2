/*
 * Turns the touch states into scale tweens on the widget's node; the state and the play count are
 * recorded even when the scene has no TweenManager.
 */
#include "game/kit/UiAnimationPlayer.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/kit/VantorConst.h"

namespace tarsel {

void UiAnimationPlayer::Play(std::string_view state) {
  state_ = std::string(state);
  ++plays_;
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) return;
  // An earlier tween still running would write the same scale as the new one.
  tweens->kill(node());
  float scale = 1, duration = DURATION_UP;
  if (state == VantorConst::ANIMATION_TOUCH_DOWN) {
    scale = PRESSED_SCALE;
    duration = DURATION_DOWN;
  } else if (state != VantorConst::ANIMATION_TOUCH_UP) {
    // Other states, such as the idle one, only end the running tween and start none.
    return;
  }
  tweens->scale(*node(), engine::Vec3::one() * scale, duration)
      .setEase(engine::Ease::OutQuad)
      .setUnscaledTime(unscaledTime);
}

void UiAnimationPlayer::StopPlayback() {
  state_.clear();
  if (auto* tweens = scene().service<engine::TweenManager>()) tweens->kill(node());
}

bool UiAnimationPlayer::GetBool(std::string_view flag) const {
  auto it = flags_.find(flag);
  return it != flags_.end() && it->second;
}

}  // namespace tarsel
