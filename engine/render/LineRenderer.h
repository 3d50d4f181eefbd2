#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/ShaderKind.h"
#include "engine/scene/Component.h"

namespace engine {

// A strip through points, drawn as a ribbon facing the camera. Points are in
// the node's space unless worldSpace.
class LineRenderer : public Component {
 public:
  void setPoints(std::vector<Vec3> points) { points_ = std::move(points); }
  const std::vector<Vec3>& points() const { return points_; }

  // World units, the same at both ends.
  float width = 0.05f;
  // The strip runs from `color` at its first point to `endColor` at its last.
  Color color = Color::white();
  Color endColor = Color::white();
  bool worldSpace = false;
  // Unlit or Glow (soft edges, added light); anything else draws unlit.
  ShaderKind shader = ShaderKind::Unlit;

 private:
  std::vector<Vec3> points_;
};

}  // namespace engine
