/*
 * evaluate() settles the two ends of the range itself and then picks a curve by enum value, so the
 * curve functions only shape what lies between. Most families have a single "in" function, from
 * which the out and in-out templates derive the other two forms. The name lookups go through one
 * table whose positions are the enum's values, so the table and the enum must keep the same order.
 */
#include "engine/math/Easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

// Each curve family is written once as its "in" form; the out and in-out forms
// are mirror images of it.
float inSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float inQuad(float t) {
  return t * t;
}
float inCubic(float t) {
  return t * t * t;
}
float inQuart(float t) {
  return t * t * t * t;
}
float inQuint(float t) {
  return t * t * t * t * t;
}
float inExpo(float t) {
  // The power alone would start at 2^-10 ≈ 0.001 instead of 0.
  return t <= 0 ? 0 : std::exp2(10 * t - 10);
}
float inCirc(float t) {
  // The clamp keeps a negative argument, and so a NaN, out of the square root.
  return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float inBack(float t) {
  // The cubic wins at the end, (k + 1) - k = 1, but the square term wins early and pulls the curve
  // below 0: at t = 0.5 it is 0.338 - 0.425 ≈ -0.088.
  return (kBack + 1) * t * t * t - kBack * t * t;
}
float inElastic(float t) {
  if (t <= 0) return 0;
  // Reached through out(), where 1 - t rounds to exactly 1 for a very small t; the result is then
  // exactly 0 rather than a sine's rounding error.
  if (t >= 1) return 1;
  // A sine with a period of 0.3 in t whose amplitude doubles with every 0.1 of t.
  return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float inBounce(float t) {
  return 1 - outBounce(1 - t);
}

// Runs the curve backwards and upside down: for inQuad at t = 0.25 this is 1 - 0.75^2 = 0.4375.
template <class F>
float out(F in, float t) {
  return 1 - in(1 - t);
}
template <class F>
float inOut(F in, float t) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// The in-out back and elastic curves have their own constants in common use,
// so they are not the mirrored "in" form.
float inOutBack(float t) {
  constexpr float c = kBackInOut;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
  // u runs from -1 at the middle to 0 at the end. At u = -1 this half gives (-1 + 2) / 2 = 0.5,
  // where the first half arrives.
  float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}
float inOutElastic(float t) {
  constexpr float c = 2 * kPi / 4.5f;
  // At t = 0.5 the sine's argument is -1.125 * c = -pi/2, so both halves give 0.5 and the curve
  // has no jump.
  if (t < 0.5f) return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
  return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

// Indexed by Ease; the single list of names.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

float evaluate(Ease ease, float t) {
  // NaN fails both tests below and would poison the tweened value: treat it as the start.
  if (!(t > 0)) return 0;
  // Returning here makes the end exact for every curve, whatever its own rounding would give;
  // positive infinity lands here too.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      return out(inSine, t);
    case Ease::InOutSine:
      return inOut(inSine, t);
    case Ease::InQuad:
      return inQuad(t);
    case Ease::OutQuad:
      return out(inQuad, t);
    case Ease::InOutQuad:
      return inOut(inQuad, t);
    case Ease::InCubic:
      return inCubic(t);
    case Ease::OutCubic:
      return out(inCubic, t);
    case Ease::InOutCubic:
      return inOut(inCubic, t);
    case Ease::InQuart:
      return inQuart(t);
    case Ease::OutQuart:
      return out(inQuart, t);
    case Ease::InOutQuart:
      return inOut(inQuart, t);
    case Ease::InQuint:
      return inQuint(t);
    case Ease::OutQuint:
      return out(inQuint, t);
    case Ease::InOutQuint:
      return inOut(inQuint, t);
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return out(inExpo, t);
    case Ease::InOutExpo:
      return inOut(inExpo, t);
    case Ease::InCirc:
      return inCirc(t);
    case Ease::OutCirc:
      return out(inCirc, t);
    case Ease::InOutCirc:
      return inOut(inCirc, t);
    case Ease::InBack:
      return inBack(t);
    case Ease::OutBack:
      return out(inBack, t);
    case Ease::InOutBack:
      return inOutBack(t);
    case Ease::InElastic:
      return inElastic(t);
    case Ease::OutElastic:
      return out(inElastic, t);
    case Ease::InOutElastic:
      return inOutElastic(t);
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return inOut(inBounce, t);
  }
  return t;  // an out-of-range enum value: behave like the default curve
}

std::optional<Ease> easeFromName(std::string_view name) {
  // The position in the table becomes the enum value. A table with too few names would still
  // compile, its last entries being empty strings.
  for (int i = 0; i < kEaseCount; ++i) {
    if (equalsIgnoringCase(kNames[i], name)) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view easeName(Ease ease) {
  int i = static_cast<int>(ease);
  // A value outside the enum is named after the curve that evaluate() falls back to for it.
  return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

}  // namespace engine
