#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace tarsel {

// Keeps what hangs from the camera's parent the same size on screen when the
// orthographic size changes: the parent's scale and height follow the ratio
// of the size now to the size at start.
class CameraHelper : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_UNIVERSE = "Universe";

  // The camera's parent, scaled; null: nothing to do.
  engine::Node* target = nullptr;
  engine::Camera* mainCamera = nullptr;
  engine::Vec3 targetStartScale{1, 1, 1};
  float targetStartHeight = 0;
  float cameraStartSize = 1;
  float currentCameraSizeRatio = 1;
  float newCameraSizeRatio = 1;

  void onStart() override;
  void onLateUpdate() override;
};

}  // namespace tarsel
