/*
 * Computes the canvas's pixel scale from the screen size and keeps the canvas registered with the
 * scene's UiSystem, when there is one, while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactorFor(Vec2 screen) const {
  const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1080;
  const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1920;
  const float match =
      std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  // With a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; match 0.5 yields 2^0.5,
  // about 1.41.
  const float byWidth = std::log2(std::max(screen.x, 1.0f) / refW);
  const float byHeight = std::log2(std::max(screen.y, 1.0f) / refH);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::onEnable() {
  if (auto* ui = scene().service<UiSystem>()) ui->addCanvas(this);
}

void Canvas::onDisable() {
  if (auto* ui = scene().service<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace engine
