#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/Finger.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Node;
}

namespace tarsel {

// The road map's camera: a vertical drag scrolls it (90 pixels per unit) and
// a release glides it on, always between minY and maxY. The camera's parent
// is placed so that its local and world coordinates coincide.
class CameraScroller : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_MAIN_ROOT = "MainRoot";
  static constexpr float INVALID_POSITION_VALUE = -9999;
  // A release glides by half its movement over this many seconds.
  static constexpr float SCROLL_SPEED_MULTIPLIER = 2.0f;
  // Pixels of drag per unit of camera height.
  static constexpr float SCROLL_SPEED_MULTIPLIER_WITHOUT_ANIM = 90.0f;

  enum class FingerState { NONE = 0, DOWN = 1, UP = 2 };

  // Whether the road map takes drags now: the menu on its main page with the
  // road map shown. The menu's shared data answers it; unset: always.
  using ScrollGate = std::function<bool()>;

  // The child of "MainRoot" that holds the level items.
  std::string levelItemHolderName = "Entities";
  // The camera's allowed heights; minY comes from the scene, maxY from the
  // first level item plus ScrollMaxYModifier.
  float minY = 0;
  float maxY = 0;
  float ScrollMaxYModifier = 0;
  engine::Node* tLevelItemHolder = nullptr;
  engine::Node* mainCamera = nullptr;
  engine::Vec3 camPosition;
  FingerState state = FingerState::NONE;
  float lastYPosition = INVALID_POSITION_VALUE;

  void SetSharedData(ScrollGate roadMapShown) { roadMapShown_ = std::move(roadMapShown); }

  void OnGesture(const engine::FingerList& fingers);
  // `diff` is a drag in pixels (positive: upwards). Animated, the camera
  // glides by half of it over 2 s; otherwise it moves by diff ÷ 90 at once.
  void MoveCamera(float diff, bool animate);
  // Moves the camera by −0.5 × diff units at once, bounds or not: the menu's
  // jump to the current level (diff = level index × −6).
  void MoveCameraBy(float diff);
  // The camera clamped into [minY, maxY]; x and z unchanged.
  void OnBorderLimit(engine::Vec3 position);

  void onStart() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void StopGlide();

  ScrollGate roadMapShown_;
  engine::ListenerHandle gestureHandle_;
};

}  // namespace tarsel
