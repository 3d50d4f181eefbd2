#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// Distances in screen pixels from each edge that a notch, rounded corners or
// a home bar cover.
struct SafeAreaInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SafeAreaInsets&) const = default;
};

// The root of an interface tree. Widgets under it are laid out in canvas
// units: a reference screen of `referenceResolution`, scaled uniformly to the
// real screen. `matchWidthOrHeight` 0 keeps the reference width across the
// screen, 1 the reference height, values between blend the two (in log
// space, so 0.5 treats a screen twice as wide and half as tall as neutral).
//
// While a UiSystem lays it out, the canvas node's transform maps canvas units
// to screen pixels (its position is the screen centre, its scale the scale
// factor), so a widget's world position is its pivot's screen pixel.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  // Canvases draw in this order (lower first); equal orders in the order they
  // were enabled.
  int sortOrder = 0;

  // Pixels per canvas unit on a screen of that size (pixels).
  float scaleFactorFor(Vec2 screenPixels) const;
  // The canvas's size in canvas units on that screen.
  Vec2 sizeFor(Vec2 screenPixels) const { return screenPixels / scaleFactorFor(screenPixels); }

 protected:
  // Tells the scene's UiSystem, which lays out only the canvases it knows.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
