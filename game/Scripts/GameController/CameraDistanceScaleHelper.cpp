#include "game/Scripts/GameController/CameraDistanceScaleHelper.h"

#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace tarsel {

// Growth of the scale per world unit of distance.
constexpr float kScalePerUnit = 0.1f;

CameraDistanceScaleHelper::CameraDistanceScaleHelper(engine::Node* camera, engine::Node* scaled,
                                                     float scale)
    : mainCamera(camera), transformToScale(scaled), initialScale(scale) {}

void CameraDistanceScaleHelper::onLateUpdate() {
  if (!mainCamera || !transformToScale) return;
  const engine::Vec3 eye = mainCamera->position();
  const float d = engine::Vec3::distance(eye, transformToScale->position());
  const float s = initialScale * (1 + kScalePerUnit * d);
  transformToScale->setLocalScale({s, s, s});
  // On the camera itself there is no direction to face.
  if (d > 1e-6f) transformToScale->lookAt(eye);
}

}  // namespace tarsel
