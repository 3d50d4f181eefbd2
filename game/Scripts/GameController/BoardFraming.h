#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

// Where the board may appear on screen and how far out the camera must stand
// to show all of it there. The enter move aims for the framing of the
// reference screen; on screens where that cuts off the outer columns (tall
// phones, tablets, landscape) it stands back to this fit instead.
class BoardFraming {
 public:
  // Screen pixels, origin at the bottom left.
  struct Area {
    engine::Vec2 min, max;
    bool contains(engine::Vec2 p) const {
      return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
  };

  // Pixels kept between the board and the edges of the area, as a share of
  // the screen's shorter side.
  static constexpr float MARGIN = 0.02f;

  // The screen inside the safe area, below the top bar (every drawn widget
  // of "GuiTop" and the settings button) and above the hint button, shrunk
  // by the margin. The interface is laid out first.
  static Area FreeScreenArea(engine::Scene& scene, engine::Vec2 screen);

  // What must be seen of a board of `mapSize` cells a side: the corners of
  // every cell, at the platform top and at its foot, and the corners of every
  // requirement board on it.
  static std::vector<engine::Vec3> FramedPoints(engine::Scene& scene, int mapSize);

  // A framing: the camera's distance factor and its downward tilt, degrees.
  struct Framing {
    float zoom = 0;
    float pitch = 0;
  };
  // Tilts the camera (from `basePitch`, degrees down) so that the points
  // sit in the middle of `area` from top to bottom, and stands it back as
  // little as needed (FitZoom) at that tilt. The camera is put back as it was.
  static Framing Fit(engine::Camera& camera, engine::Vec3 originalPos,
                     const std::vector<engine::Vec3>& points, const Area& area, float from,
                     float basePitch);

  // The smallest zoom from `from` up at which every point projects inside
  // `area`, for a camera that sits at `originalPos` × zoom from its parent;
  // `from` when it fits already. The camera is put back where it was.
  static float FitZoom(engine::Camera& camera, engine::Vec3 originalPos,
                       const std::vector<engine::Vec3>& points, const Area& area, float from);
};

}  // namespace tarsel
