/*
 * A plain colour value with constexpr helpers; channels are stored as given, with no clamping to
 * the stated range.
 */
#pragma once

namespace engine {

// Linear RGBA, each channel in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB, as designers write colours.
  static constexpr Color hex(unsigned rgb, float alpha = 1) {
    // 0xFF8000 gives r = 255/255 = 1, g = 128/255 ≈ 0.502 and b = 0; bits above the low 24 are
    // masked away.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
  }
  // Alpha is blended like the other channels, and t is not clamped: a t outside [0, 1]
  // extrapolates beyond the two colours.
  static constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
