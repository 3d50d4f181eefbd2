#include "game/kit/FPSDisplay.h"

#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace tarsel {

// A zero or negative time prints 0 fps instead of dividing by it; 0.02 gives "20.0 ms (50 fps)".
std::string FPSDisplay::Format(float dt) {
  char buffer[64];
  const float fps = dt > 0 ? 1.0f / dt : 0.0f;
  std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", dt * 1000.0f, fps);
  return buffer;
}

FPSDisplay* FPSDisplay::AddTo(engine::Scene& scene) {
  return scene.createNode("FPSDisplay")->addComponent<FPSDisplay>();
}

void FPSDisplay::onStart() {
  engine::Node* overlay = node()->createChild("FpsOverlay");
  auto* canvas = overlay->addComponent<engine::Canvas>();
  canvas->sortOrder = 1000;
  rect = overlay->createChild("FpsText");
  auto* r = rect->addComponent<engine::UiRect>();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0, 1};
  style = rect->addComponent<engine::Text>();
  style->alignH = engine::TextAlignH::Left;
  style->alignV = engine::TextAlignV::Top;
  style->wrap = false;
  style->color = {0, 0.8f, 0, 1};
  Place();
}

void FPSDisplay::Place() {
  const auto* ui = scene().service<engine::UiSystem>();
  const engine::Vec2 screen = ui ? ui->screenSize() : engine::Vec2{1080, 1920};
  const auto* canvas = rect->parent()->getComponent<engine::Canvas>();
  const float scale = canvas->scaleFactorFor(screen);
  // A fiftieth of the screen height in whole pixels, as canvas units.
  const float pixels = static_cast<float>(static_cast<int>(screen.y) / 50);
  style->fontSize = pixels > 0 ? pixels / scale : 1;
  auto* box = rect->getComponent<engine::UiRect>();
  box->sizeDelta = {0, style->fontSize};
  // A small margin keeps the tallest glyphs off the screen's edge.
  box->anchoredPosition = {style->fontSize * 0.25f, -style->fontSize * 0.2f};
}

void FPSDisplay::onUpdate() {
  if (const auto* clock = scene().service<engine::Clock>()) Accumulate(clock->unscaledDeltaTime());
}

void FPSDisplay::onLateUpdate() {
  if (!style) return;
  Place();
  style->text = Format(deltaTime);
}

}  // namespace tarsel
