#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves for tweens: each maps a time fraction in [0, 1] to a progress
// fraction that starts at 0 and ends at 1. The Back and Elastic curves leave
// [0, 1] on the way (an overshoot); the others stay inside.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Number of values of Ease, for tables that walk them all.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1]; evaluate(e, 0) is exactly 0 and evaluate(e, 1) exactly 1.
float evaluate(Ease ease, float t);

// "Linear", "InQuad", "OutBack", ... as designers write them in templates;
// case is ignored. nullopt for a name that is not a curve.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace engine
