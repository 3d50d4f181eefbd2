/*
 * Turns pinch and wheel input into a zoom factor and places the node along its starting offset by
 * that factor. The late step multiplies Zoom by the gesture's ratio, clamps it and writes the
 * position even when no gesture counts, so a Zoom set from outside takes effect there too.
 */
#include "game/Scripts/GameController/CameraZoomControl.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Gesture.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tarsel {

void CameraZoomControl::onAttach() {
  originalPos = node()->localPosition();
}

void CameraZoomControl::onStart() {
  if (!Camera) Camera = node()->getComponent<engine::Camera>();
  if (!RequiredSelectable) RequiredSelectable = node()->getComponent<engine::Selectable>();
}

void CameraZoomControl::SetTouchSwitch(const engine::Node* touchSwitch) {
  // Holding the id instead of the pointer means a deleted switch is never dereferenced; 0 stands
  // for no switch.
  touchSwitchId_ = touchSwitch ? touchSwitch->instanceId() : 0;
}

bool CameraZoomControl::TouchAllowed() const {
  if (touchSwitchId_ == 0) return true;
  const engine::Node* touchSwitch = scene().findById(touchSwitchId_);
  // An id that no longer finds a node leaves touch allowed.
  return !touchSwitch || touchSwitch->activeInHierarchy();
}

float CameraZoomControl::Clamped(float zoom) const {
  if (!ZoomClamp) return zoom;
  // A reversed range (min above max) holds Zoom at the max rather than
  // failing inside std::clamp.
  return std::min(std::max(zoom, ZoomMin), ZoomMax);
}

void CameraZoomControl::SetZoom(float current) {
  node()->setLocalPosition(originalPos * current);
}

void CameraZoomControl::onLateUpdate() {
  float ratio = 1;
  const engine::TouchInput* touch = scene().service<engine::TouchInput>();
  const bool selectionOk = !RequiredSelectable || RequiredSelectable->isSelected();
  if (touch && selectionOk && TouchAllowed()) {
    engine::FingerFilter filter;
    filter.ignoreStartedOverGui = IgnoreStartedOverGui;
    filter.ignoreIsOverGui = IgnoreIsOverGui;
    filter.requiredFingerCount = RequiredFingerCount;
    ratio =
        engine::pinchRatio(filter.apply(touch->fingers()), touch->wheelDelta(), WheelSensitivity);
  }
  // Zoom carries over between frames, so a zero, infinite or NaN ratio would spoil later ones; 1
  // leaves it unchanged.
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
  Zoom = Clamped(Zoom * ratio);
  SetZoom(Zoom);
}

}  // namespace tarsel
