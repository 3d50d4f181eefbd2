#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Scene;
class Text;
class Node;
}  // namespace engine

namespace tarsel {

// Developer overlay: the smoothed frame time and frame rate in green along
// the top of the screen, "16.7 ms (60 fps)".
class FPSDisplay : public engine::Behaviour {
 public:
  // Smoothed seconds per frame.
  float deltaTime = 0;
  // The overlay's text box (its own canvas, drawn over the others).
  engine::Text* style = nullptr;
  engine::Node* rect = nullptr;

  // An overlay on an object of its own in `scene` (it brings its own canvas,
  // drawn over the scene's).
  static FPSDisplay* AddTo(engine::Scene& scene);

  // The text for a smoothed frame time (seconds).
  static std::string Format(float deltaTime);
  // One frame of `realSeconds`: deltaTime moves a tenth of the way to it.
  void Accumulate(float realSeconds) { deltaTime += (realSeconds - deltaTime) * 0.1f; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  void Place();
};

}  // namespace tarsel
