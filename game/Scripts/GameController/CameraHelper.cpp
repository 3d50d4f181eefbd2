/*
 * Records the parent's scale and height and the camera's orthographic size once at start, then
 * recomputes the parent's transform from those records in late frames where the size ratio has
 * changed.
 */
#include "game/Scripts/GameController/CameraHelper.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace tarsel {

void CameraHelper::onStart() {
  target = node()->parent();
  mainCamera = node()->getComponent<engine::Camera>();
  if (target) {
    targetStartScale = target->localScale();
    targetStartHeight = target->localPosition().y;
  }
  if (mainCamera) cameraStartSize = mainCamera->orthographicSize();
}

void CameraHelper::onLateUpdate() {
  if (!target || !mainCamera || cameraStartSize <= 0) return;
  newCameraSizeRatio = mainCamera->orthographicSize() / cameraStartSize;
  if (newCameraSizeRatio == currentCameraSizeRatio) return;
  currentCameraSizeRatio = newCameraSizeRatio;
  // Multiplying the start values keeps successive changes from compounding: start size 5 and
  // current size 10 give ratio 2.
  target->setLocalScale(targetStartScale * newCameraSizeRatio);
  const engine::Vec3 p = target->localPosition();
  target->setLocalPosition({p.x, targetStartHeight * newCameraSizeRatio, p.z});
}

}  // namespace tarsel
