#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// What the player sees through. The camera looks along its node's forward()
// (+z) with the node's up() as up, and screen x grows along the node's right().
// The node's scale is ignored.
//
// Screen points are in pixels of the viewport: origin at the bottom-left
// corner, x to the right, y up. The viewport size is whatever the app last set
// (by default a 1080 × 1920 portrait phone screen).
class Camera : public Component {
 public:
  enum class Projection { Perspective, Orthographic };

  static constexpr float kMinNearClip = 1e-4f;

  Projection projection() const { return projection_; }
  void setProjection(Projection projection) { projection_ = projection; }
  bool orthographic() const { return projection_ == Projection::Orthographic; }

  // Vertical field of view in degrees, kept within [0.01, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Half the view height in world units; must be positive.
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float halfHeight);
  // Distances along forward (world units). Near stays at least kMinNearClip
  // and far stays beyond near.
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void setClipPlanes(float nearClip, float farClip);

  // Pixels; each side is at least one pixel.
  Vec2 viewportSize() const { return viewport_; }
  void setViewportSize(Vec2 pixels);
  // Width over height.
  float aspect() const { return viewport_.x / viewport_.y; }

  // GL-style clip space (x, y, z in [-1, 1] after the divide) from view space.
  Mat4 projectionMatrix() const;
  // World to view space: x along right(), y along up(), z along forward().
  Mat4 viewMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  // The ray from the near plane through a screen point (pixels). Its direction
  // is forward() at the viewport's centre, and always for orthographic views.
  Ray screenPointToRay(Vec2 pixels) const;
  // x, y: pixels; z: distance in front of the camera along forward() (negative
  // behind it, where x and y come out mirrored as with any projection).
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The inverse: x, y in pixels, z the distance along forward().
  Vec3 screenToWorldPoint(Vec3 pixelsAndDepth) const;

 private:
  // Point in view space at the given screen pixel and depth along forward.
  Vec3 viewPointAt(Vec2 pixels, float depth) const;
  // Half extents of the view at depth 1 (perspective) or absolute (ortho).
  Vec2 halfExtents() const;

  Projection projection_ = Projection::Perspective;
  float fieldOfView_ = 60;
  float orthographicSize_ = 5;
  float near_ = 0.3f;
  float far_ = 1000;
  Vec2 viewport_{1080, 1920};
};

}  // namespace engine
