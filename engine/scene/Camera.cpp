/*
 * Turns a camera's settings and its node's pose into matrices, and converts points between the
 * world and viewport pixels. The setters reject or clamp bad input, which is why the conversions
 * divide by the viewport and the extents without checking them. halfExtents() and viewPointAt()
 * hold the shared view-space arithmetic: going out from the screen applies them and then the pose,
 * coming back undoes the pose first. Results are not cached; the node's pose is read again on
 * every conversion.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// GL-style orthographic projection for a view looking along +z.
Mat4 orthographicMatrix(float halfWidth, float halfHeight, float zNear, float zFar) {
  Mat4 r;
  r.m[0][0] = 1 / halfWidth;
  r.m[1][1] = 1 / halfHeight;
  // Maps zNear to -1 and zFar to 1: for 1 and 3 the scale is 1 and the offset -2.
  r.m[2][2] = 2 / (zFar - zNear);
  r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

struct Pose {
  Vec3 position;
  Quat rotation;
};

// A camera that was never attached sits at the origin looking along +z.
Pose poseOf(const Node* node) {
  if (!node) return {};
  return {node->position(), node->rotation()};
}

}  // namespace

void Camera::setFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::warning("Camera: field of view must be a number of degrees; keeping " +
                 std::to_string(fieldOfView_));
    return;
  }
  fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::setOrthographicSize(float halfHeight) {
  if (!(halfHeight > 0) || !std::isfinite(halfHeight)) {
    Log::warning("Camera: orthographic size must be positive, got " + std::to_string(halfHeight) +
                 "; keeping " + std::to_string(orthographicSize_));
    return;
  }
  orthographicSize_ = halfHeight;
}

void Camera::setClipPlanes(float nearClip, float farClip) {
  if (!std::isfinite(nearClip) || !std::isfinite(farClip)) {
    Log::warning("Camera: clip planes must be finite; keeping the current ones");
    return;
  }
  // Near is settled first because far's lower bound derives from it: (1000, 5) gives far
  // 1001.0001. The relative part keeps the gap at large distances, where a float would lose an
  // added 0.0001.
  near_ = std::max(nearClip, kMinNearClip);
  far_ = std::max(farClip, near_ * 1.001f + kMinNearClip);
}

void Camera::setViewportSize(Vec2 pixels) {
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
    Log::warning("Camera: viewport size must be finite; keeping the current one");
    return;
  }
  // The one-pixel minimum keeps aspect() and viewPointAt() from dividing by zero.
  viewport_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

Vec2 Camera::halfExtents() const {
  if (orthographic()) return {orthographicSize_ * aspect(), orthographicSize_};
  // The defaults, 60 degrees at 1080 by 1920, give t = 0.577 and x = 0.325.
  float t = std::tan(fieldOfView_ * kDegToRad * 0.5f);
  return {t * aspect(), t};
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic()) {
    Vec2 h = halfExtents();
    return orthographicMatrix(h.x, h.y, near_, far_);
  }
  return Mat4::perspective(fieldOfView_, aspect(), near_, far_);
}

Mat4 Camera::viewMatrix() const {
  Pose pose = poseOf(node());
  // The inverse of a rotation is its transpose, so the turned axes become the rows and no general
  // matrix inverse is needed.
  Vec3 axes[3] = {pose.rotation.rotate(Vec3::right()), pose.rotation.rotate(Vec3::up()),
                  pose.rotation.rotate(Vec3::forward())};
  Mat4 r;
  for (int row = 0; row < 3; ++row) {
    r.m[0][row] = axes[row].x;
    r.m[1][row] = axes[row].y;
    r.m[2][row] = axes[row].z;
    r.m[3][row] = -Vec3::dot(axes[row], pose.position);
  }
  return r;
}

Vec3 Camera::viewPointAt(Vec2 pixels, float depth) const {
  Vec2 h = halfExtents();
  float nx = 2 * pixels.x / viewport_.x - 1;
  float ny = 2 * pixels.y / viewport_.y - 1;
  if (orthographic()) return {nx * h.x, ny * h.y, depth};
  return {nx * h.x * depth, ny * h.y * depth, depth};
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  Pose pose = poseOf(node());
  Vec3 start = viewPointAt(pixels, near_);
  // In perspective a pixel's points at all depths lie on one line through the camera, so depth 1
  // gives the direction.
  Vec3 direction = orthographic() ? Vec3::forward() : viewPointAt(pixels, 1).normalized();
  return {pose.position + pose.rotation.rotate(start), pose.rotation.rotate(direction)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Pose pose = poseOf(node());
  Vec3 v = pose.rotation.inverse().rotate(world - pose.position);
  Vec2 h = halfExtents();
  float nx = v.x / h.x;
  float ny = v.y / h.y;
  if (!orthographic()) {
    // A point in the camera's own plane has no image; push it just in front.
    float depth = std::abs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
    nx /= depth;
    ny /= depth;
  }
  // Returns the real v.z, not the nudged depth.
  return {(nx + 1) * 0.5f * viewport_.x, (ny + 1) * 0.5f * viewport_.y, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 pixelsAndDepth) const {
  Pose pose = poseOf(node());
  // In perspective a depth of 0 gives the camera's position whatever the pixel.
  Vec3 v = viewPointAt({pixelsAndDepth.x, pixelsAndDepth.y}, pixelsAndDepth.z);
  return pose.position + pose.rotation.rotate(v);
}

}  // namespace engine
