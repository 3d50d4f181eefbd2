#pragma once

#include <functional>

namespace engine {
class OpacityGroup;
}

namespace tarsel {

// The standard fades of panels and backgrounds, on an opacity group through
// the scene's tweens (linear). Each first stops the group's running fades.
// A missing group does nothing, except that the fade-outs still call their
// callback at once; a scene without tweens lands on the end value at once.
class AnimHelper {
 public:
  // Seconds.
  static constexpr float FADE_IN_DELAY = 0.25f;
  static constexpr float FADE_IN_DURATION = 0.5f;
  static constexpr float FADE_OUT_DURATION = 0.75f;

  // From 0 to 1 over 0.5 s after 0.25 s.
  static void FadeIn(engine::OpacityGroup* group);
  // To 0 over 0.375 s, then `callback`.
  static void FadeOut(engine::OpacityGroup* group, std::function<void()> callback = nullptr);
  // From 0 to 1 over 0.25 s.
  static void FadeInBg(engine::OpacityGroup* group);
  // To 0 over 0.75 s after 0.25 s, then `callback`.
  static void FadeOutBg(engine::OpacityGroup* group, std::function<void()> callback = nullptr);

 private:
  static void Fade(engine::OpacityGroup* group, float to, float delay, float duration,
                   std::function<void()> callback);
};

}  // namespace tarsel
