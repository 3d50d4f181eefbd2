#pragma once

#include "engine/input/FingerFilter.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class Node;
class Selectable;
}  // namespace engine

namespace tarsel {

// Pinch and wheel zoom of the game's camera. The camera sits on a fixed line
// through its parent (the board pivot): its local position is originalPos
// times Zoom, so Zoom is a distance factor. The enter and success sequences
// set the bounds and tween Zoom; every late frame the fingers' pinch scales
// it and the clamp and placement apply to both alike.
class CameraZoomControl : public engine::Behaviour {
 public:
  // Which fingers count. Null Camera: the one on this node.
  engine::Camera* Camera = nullptr;
  bool IgnoreStartedOverGui = true;
  bool IgnoreIsOverGui = false;
  int RequiredFingerCount = 0;
  // When set, the pinch counts only while this handle is selected.
  engine::Selectable* RequiredSelectable = nullptr;
  // Exponent per wheel notch: one notch away from the user multiplies Zoom
  // by exp(-WheelSensitivity).
  float WheelSensitivity = 0.1f;
  float Zoom = 1;
  bool ZoomClamp = true;
  float ZoomMin = 0.1f;
  float ZoomMax = 10;
  // Present in scenes, not used.
  float HeightMult = 1;
  // The camera's local offset from its parent at Zoom 1; taken from the
  // node's local position when it is first attached (the scene's placement).
  engine::Vec3 originalPos;

  // Places the camera at originalPos × current (no clamp: the late step
  // clamps before it calls this).
  void SetZoom(float current);
  // Zoom after the clamp, when ZoomClamp is on.
  float Clamped(float zoom) const;

  // While this object exists and is inactive no finger reaches the zoom
  // (the scene's touch switch). Null: always listens.
  void SetTouchSwitch(const engine::Node* touchSwitch);

  void onStart() override;
  void onLateUpdate() override;

 protected:
  void onAttach() override;

 private:
  bool TouchAllowed() const;
  int touchSwitchId_ = 0;
};

}  // namespace tarsel
