#include "game/Scripts/Menu/CameraScroller.h"

#include <string>

#include "engine/input/TouchInput.h"
#include "engine/math/Easing.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/kit/XConst.h"

namespace tarsel {

void CameraScroller::onStart() {
  engine::Node* root = scene().find(GO_MAIN_ROOT);
  tLevelItemHolder = TransformExtensions::FindChildByName(root, levelItemHolderName);
  mainCamera = TransformExtensions::FindChildByName(root, XConst::GO_MAIN_CAMERA);
  // Heights in the frame of "MainRoot", where the camera moves: the menu
  // tilts the whole root so the road map lies like a landscape.
  if (tLevelItemHolder && tLevelItemHolder->childCount() > 0) {
    const engine::Vec3 top = tLevelItemHolder->child(0)->position();
    maxY = (root ? root->inverseTransformPoint(top).y : top.y) + ScrollMaxYModifier;
  }
  if (mainCamera) camPosition = mainCamera->localPosition();
}

void CameraScroller::onEnable() {
  if (auto* touch = scene().service<engine::TouchInput>())
    gestureHandle_ = touch->onGesture([this](const engine::FingerList& f) { OnGesture(f); });
}

void CameraScroller::onDisable() {
  // The gesture callback holds a bare this, so it must not stay registered while the scroller is
  // disabled or gone.
  gestureHandle_.remove();
}

void CameraScroller::StopGlide() {
  auto* tweens = scene().service<engine::TweenManager>();
  if (tweens && mainCamera) tweens->kill(this);
}

void CameraScroller::OnGesture(const engine::FingerList& fingers) {
  if (roadMapShown_ && !roadMapShown_()) {
    lastYPosition = INVALID_POSITION_VALUE;
    return;
  }
  if (fingers.empty()) return;
  const engine::Finger& finger = *fingers.front();
  const float y = finger.screenPosition.y;
  if (finger.pressed) {
    state = FingerState::DOWN;
    lastYPosition = y;
    StopGlide();
  } else if (finger.released) {
    // A release without a stored press height has nothing to measure from and moves nothing.
    if (lastYPosition == INVALID_POSITION_VALUE) return;
    // Counts from the last move, not from the press: with moves stored up to 300 and a release at
    // 310, the glide gets 10.
    const float dy = y - lastYPosition;
    if (dy != 0) {
      MoveCamera(dy, true);
      state = FingerState::UP;
    }
  } else if (state == FingerState::DOWN) {
    const float dy = y - lastYPosition;
    if (dy != 0) {
      MoveCamera(dy, false);
      lastYPosition = y;
    }
  }
}

// Dragging up lowers the camera, so the map follows the finger. From height 20, a drag of 90
// pixels leads to 19 at once, while a release with 10 glides to 15.
void CameraScroller::MoveCamera(float diff, bool animate) {
  if (!mainCamera) return;
  const engine::Vec3 local = mainCamera->localPosition();
  auto* tweens = scene().service<engine::TweenManager>();
  if (!animate || !tweens) {
    const float y =
        animate ? local.y - 0.5f * diff : local.y - diff / SCROLL_SPEED_MULTIPLIER_WITHOUT_ANIM;
    mainCamera->setLocalPosition({local.x, y, local.z});
    OnBorderLimit(mainCamera->localPosition());
    return;
  }
  const float y = local.y - 0.5f * diff;
  camPosition.y = y;
  // Ends the previous glide first, or two tweens would set the camera's position in turn.
  StopGlide();
  engine::Node* camera = mainCamera;
  // Keyed by this object so a new touch stops only the glide.
  tweens
      ->value(this, local, engine::Vec3{camPosition.x, y, camPosition.z}, SCROLL_SPEED_MULTIPLIER,
              [this, camera](engine::Vec3 p) {
                // Each step is set and then clamped, so a glide aimed past a border rests on it
                // until its time is up.
                camera->setLocalPosition(p);
                OnBorderLimit(p);
              })
      .setEase(engine::Ease::OutCubic)
      .linkTo(*camera);
}

// For level index 3 the diff is -18, which raises the camera by 9 units.
void CameraScroller::MoveCameraBy(float diff) {
  if (!mainCamera) return;
  const engine::Vec3 local = mainCamera->localPosition();
  mainCamera->setLocalPosition({local.x, local.y - 0.5f * diff, local.z});
}

void CameraScroller::OnBorderLimit(engine::Vec3 position) {
  if (!mainCamera) return;
  if (position.y > maxY) {
    mainCamera->setLocalPosition({position.x, maxY, position.z});
  } else if (position.y < minY) {
    mainCamera->setLocalPosition({position.x, minY, position.z});
  }
}

}  // namespace tarsel
