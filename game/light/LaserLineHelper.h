#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class LineRenderer;
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

// A plain two-point line in a colour gradient, 0.05 wide, that glows like
// light. Its object "LaserLine" is made in `scene` by onInitializeLaser.
class LaserLineHelper {
 public:
  static constexpr float LASER_WIDTH = 0.05f;
  // Seconds between onDestroyLaser and the object going.
  static constexpr float DESTROY_DELAY = 0.1f;

  explicit LaserLineHelper(engine::Scene& scene) : scene_(scene) {}

  // Colours in HTML notation ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"); one
  // that does not read is white, with a warning.
  void onInitializeLaser(const std::string& laserColorStartStr,
                         const std::string& laserColorEndStr);
  // While active: the line runs from `start` to `end` (world space).
  void onDrawLaser(engine::Vec3 start, engine::Vec3 end);
  void onDestroyLaser();

  // Reads HTML colour notation; false (and `out` untouched) when it is not.
  static bool ParseHtmlColor(const std::string& text, engine::Color& out);

  // Fields, in the order the rest of the game knows them.
  engine::Node* laserLineObject = nullptr;
  engine::LineRenderer* laserLine = nullptr;
  engine::Color laserColorStart = engine::Color::white();
  engine::Color laserColorEnd = engine::Color::white();
  bool isActive = true;

 private:
  engine::Scene& scene_;
  int lineObjectId_ = 0;
};

}  // namespace tarsel
