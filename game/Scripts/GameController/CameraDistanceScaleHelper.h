#pragma once

namespace engine {
class Node;
}

namespace tarsel {

// Keeps a label readable from any distance: it grows by a tenth of its size
// per unit between it and the camera, and turns to face the camera. Its owner
// (a speech bubble, for one) calls onLateUpdate every late frame.
class CameraDistanceScaleHelper {
 public:
  CameraDistanceScaleHelper(engine::Node* mainCamera, engine::Node* transformToScale,
                            float initialScale);

  void setCamera(engine::Node* camera) { mainCamera = camera; }
  void onLateUpdate();

  engine::Node* mainCamera = nullptr;
  engine::Node* transformToScale = nullptr;
  float initialScale = 1;
};

}  // namespace tarsel
