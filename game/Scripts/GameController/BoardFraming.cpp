#include "game/Scripts/GameController/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/collectibles/ResourceBoardController.h"

namespace tarsel {
namespace {

// Platforms stand half a cell deep below the cell's top; their foot shows
// along the near edge.
constexpr float kPlatformFoot = -0.5f;
// Height of a requirement board's slots above and below its middle, world units.
constexpr float kBoardHalfHeight = 0.22f;
// Zoom steps while looking for a fit, and how far the search goes.
constexpr float kZoomStep = 1.02f;
constexpr float kZoomReach = 4.0f;
// The most the tilt may turn from the scene's, degrees, and how many rounds
// of tilting and fitting it takes to settle.
constexpr float kMaxTiltChange = 15.0f;
constexpr int kTiltRounds = 4;

bool drawn(const engine::Node& node) {
  if (!node.activeInHierarchy()) return false;
  const auto* image = node.getComponent<engine::Image>();
  const auto* text = node.getComponent<engine::Text>();
  return (image && image->isActiveAndEnabled()) || (text && text->isActiveAndEnabled());
}

// The lowest screen height reached by `node` or any drawn widget below it.
void lowestDrawn(engine::UiSystem& ui, const engine::Node& node, float& lowest) {
  if (!node.activeInHierarchy()) return;
  if (drawn(node)) {
    if (auto corners = ui.screenCorners(node)) {
      for (const engine::Vec2& c : *corners)
        lowest = std::min(lowest, c.y);
    }
  }
  for (const engine::Node* child : node.children())
    lowestDrawn(ui, *child, lowest);
}

}  // namespace

BoardFraming::Area BoardFraming::FreeScreenArea(engine::Scene& scene, engine::Vec2 screen) {
  Area area{{0, 0}, screen};
  engine::UiSystem* ui = scene.service<engine::UiSystem>();
  if (ui) {
    ui->layout();
    const engine::SafeAreaInsets& safe = ui->safeArea();
    area.min = {safe.left, safe.bottom};
    area.max = {screen.x - safe.right, screen.y - safe.top};
    float top = area.max.y;
    for (const char* name : {"GuiTop", "BtnSettings"}) {
      if (const engine::Node* bar = scene.find(name)) lowestDrawn(*ui, *bar, top);
    }
    area.max.y = top;
    if (const engine::Node* hint = scene.find("BtnHint"); hint && drawn(*hint)) {
      if (auto corners = ui->screenCorners(*hint)) {
        for (const engine::Vec2& c : *corners)
          area.min.y = std::max(area.min.y, c.y);
      }
    }
  }
  const float margin = MARGIN * std::min(screen.x, screen.y);
  area.min = area.min + engine::Vec2{margin, margin};
  area.max = area.max - engine::Vec2{margin, margin};
  return area;
}

std::vector<engine::Vec3> BoardFraming::FramedPoints(engine::Scene& scene, int mapSize) {
  std::vector<engine::Vec3> points;
  const float lo = -0.5f, hi = static_cast<float>(mapSize) - 0.5f;
  for (float y : {0.0f, kPlatformFoot}) {
    for (int i = 0; i <= mapSize; ++i) {
      const float t = lo + static_cast<float>(i);
      // The outline is enough: inner corners project inside it.
      points.push_back({t, y, lo});
      points.push_back({t, y, hi});
      points.push_back({lo, y, t});
      points.push_back({hi, y, t});
    }
  }
  if (const engine::Node* map = scene.find(GameController::GO_PREFAB_MAP)) {
    for (const ResourceBoardController* board :
         map->getComponentsInChildren<ResourceBoardController>()) {
      const engine::Node& node = *board->node();
      const float half = 0.5f * board->panelWidth * node.lossyScale().x;
      const engine::Vec3 at = node.position();
      for (float dx : {-half, half}) {
        for (float dy : {-kBoardHalfHeight, kBoardHalfHeight})
          points.push_back(at + engine::Vec3{dx, dy, 0});
      }
    }
  }
  return points;
}

float BoardFraming::FitZoom(engine::Camera& camera, engine::Vec3 originalPos,
                            const std::vector<engine::Vec3>& points, const Area& area, float from) {
  engine::Node& eye = *camera.node();
  const engine::Vec3 kept = eye.localPosition();
  auto fits = [&](float zoom) {
    eye.setLocalPosition(originalPos * zoom);
    return std::all_of(points.begin(), points.end(), [&](engine::Vec3 p) {
      const engine::Vec3 s = camera.worldToScreenPoint(p);
      return s.z > camera.nearClip() && area.contains({s.x, s.y});
    });
  };
  float zoom = std::max(from, 1e-3f);
  const float reach = zoom * kZoomReach;
  while (zoom < reach && !fits(zoom))
    zoom *= kZoomStep;
  eye.setLocalPosition(kept);
  return std::min(zoom, reach);
}

BoardFraming::Framing BoardFraming::Fit(engine::Camera& camera, engine::Vec3 originalPos,
                                        const std::vector<engine::Vec3>& points, const Area& area,
                                        float from, float basePitch) {
  engine::Node& eye = *camera.node();
  const engine::Vec3 keptPosition = eye.localPosition();
  const engine::Quat keptRotation = eye.localRotation();
  const engine::Vec3 euler = eye.localEulerAngles();
  const float halfHeight = camera.viewportSize().y * 0.5f;
  const float tanHalfFov = std::tan(camera.fieldOfView() * 0.5f * 3.14159265f / 180.0f);
  Framing framing{from, basePitch};
  for (int round = 0; round < kTiltRounds && !points.empty(); ++round) {
    eye.setLocalEulerAngles({framing.pitch, euler.y, euler.z});
    framing.zoom = FitZoom(camera, originalPos, points, area, from);
    eye.setLocalPosition(originalPos * framing.zoom);
    float low = area.max.y, high = area.min.y;
    for (const engine::Vec3& p : points) {
      const float y = camera.worldToScreenPoint(p).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    // Above the middle: look up a little, which lowers the picture.
    const float off = ((low + high) - (area.min.y + area.max.y)) * 0.5f / halfHeight;
    const float turn = std::atan(off * tanHalfFov) * 180.0f / 3.14159265f;
    framing.pitch =
        std::clamp(framing.pitch - turn, basePitch - kMaxTiltChange, basePitch + kMaxTiltChange);
  }
  eye.setLocalEulerAngles({framing.pitch, euler.y, euler.z});
  framing.zoom = FitZoom(camera, originalPos, points, area, from);
  eye.setLocalRotation(keptRotation);
  eye.setLocalPosition(keptPosition);
  return framing;
}

}  // namespace tarsel
