/*
 * Moves or resizes one interface rectangle by the screen's safe area, once at start and again on
 * the fixed step after the emulation flag flips. Both paths end in Apply, fed by the emulated
 * constants or by the UiSystem's insets. Apply divides pixels by the canvas scale before it
 * touches the rectangle.
 */
#include "game/kit/SizeModifier.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace tarsel {

void SizeModifier::onStart() {
  tempValue = iPhoneX;
  if (iPhoneX) {
    Apply(EMULATED_X, EMULATED_Y, EMULATED_WIDTH, EMULATED_HEIGHT);
  } else {
    ApplyScreenSafeArea();
  }
}

void SizeModifier::onFixedUpdate() {
  // tempValue is the flag as last applied, so the rectangle changes on a flip and not on every
  // fixed step.
  if (iPhoneX == tempValue) return;
  tempValue = iPhoneX;
  if (iPhoneX) {
    Apply(EMULATED_X, EMULATED_Y, EMULATED_WIDTH, EMULATED_HEIGHT);
  } else {
    ApplyScreenSafeArea();
  }
}

void SizeModifier::ApplyScreenSafeArea() {
  const auto* ui = scene().service<engine::UiSystem>();
  if (!ui) return;
  const engine::Vec2 screen = ui->screenSize();
  const engine::SafeAreaInsets& in = ui->safeArea();
  // Insets become an origin and a size: on a 1920 pixel high screen with 60 at the bottom and 90
  // at the top, y is 60 and height is 1770.
  Apply(in.left, in.bottom, screen.x - in.left - in.right, screen.y - in.bottom - in.top);
}

void SizeModifier::Apply(float /*x*/, float y, float /*width*/, float height) {
  auto* rect = node()->getComponent<engine::UiRect>();
  if (!rect) return;
  auto* ui = scene().service<engine::UiSystem>();
  const engine::Vec2 screen = ui ? ui->screenSize() : engine::Vec2{1080, 1920};
  const engine::Canvas* canvas = node()->getComponentInParent<engine::Canvas>();
  scale_ = canvas ? canvas->scaleFactorFor(screen) : 1;
  const float H = screen.y;
  switch (position) {
    case Position::TOP_OF_SCREEN:
      rect->anchoredPosition.y -= y / scale_;
      break;
    case Position::BOTTOM_OF_SCREEN:
      rect->anchoredPosition.y += (H - height) / scale_;
      break;
    case Position::FILL: {
      // Lower and upper offsets (the rectangle's edges from its anchors).
      const engine::Vec2 lower =
          rect->anchoredPosition -
          engine::Vec2{rect->sizeDelta.x * rect->pivot.x, rect->sizeDelta.y * rect->pivot.y};
      const engine::Vec2 upper =
          rect->anchoredPosition + engine::Vec2{rect->sizeDelta.x * (1 - rect->pivot.x),
                                                rect->sizeDelta.y * (1 - rect->pivot.y)};
      const engine::Vec2 newLower{lower.x, -(H - height) / scale_};
      const engine::Vec2 newUpper{upper.x, y / scale_};
      rect->sizeDelta = newUpper - newLower;
      // The anchored position is where the pivot lies, counted from the new lower edge by the new
      // size, so sizeDelta has to be written first.
      rect->anchoredPosition = newLower + engine::Vec2{rect->sizeDelta.x * rect->pivot.x,
                                                       rect->sizeDelta.y * rect->pivot.y};
      break;
    }
  }
}

}  // namespace tarsel
