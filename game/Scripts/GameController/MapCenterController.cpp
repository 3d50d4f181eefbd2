/*
 * Turns a node about its up axis from horizontal finger movement. While enabled, OnGesture rotates
 * the node and keeps the latest movement in lastDelta; OnFingerUp turns that into a coasting tween
 * and clears it, and OnFingerDown kills the tween. The state field separates a swipe under way
 * from a touch that has not yet moved far enough.
 */
#include "game/Scripts/GameController/MapCenterController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Gesture.h"
#include "engine/input/TouchInput.h"
#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace tarsel {

void MapCenterController::onEnable() {
  auto* touch = scene().service<engine::TouchInput>();
  if (!touch) return;
  gestureHandle_ = touch->onGesture([this](const engine::FingerList& f) { OnGesture(f); });
  fingerUpHandle_ = touch->onFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
  fingerDownHandle_ = touch->onFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
}

void MapCenterController::onDisable() {
  gestureHandle_.remove();
  fingerUpHandle_.remove();
  fingerDownHandle_.remove();
}

// Keeps the id, not the pointer, so a switch destroyed later is simply not found and TouchAllowed
// returns true.
void MapCenterController::SetTouchSwitch(const engine::Node* touchSwitch) {
  touchSwitchId_ = touchSwitch ? touchSwitch->instanceId() : 0;
}

bool MapCenterController::TouchAllowed() const {
  if (touchSwitchId_ == 0) return true;
  const engine::Node* touchSwitch = scene().findById(touchSwitchId_);
  return !touchSwitch || touchSwitch->activeInHierarchy();
}

void MapCenterController::OnGesture(const engine::FingerList& fingers) {
  if (!TouchAllowed()) return;
  // A finger lifted this frame already had its say in OnFingerUp; its last
  // movement must not linger in lastDelta for the next touch.
  engine::FingerList held;
  for (const engine::Finger* f : fingers)
    if (!f->released) held.push_back(f);
  if (held.empty()) return;
  const float dx = engine::screenDelta(held).x;
  const float b = std::clamp(dx, -MAX_DELTA, MAX_DELTA);
  // A last frame of 1 pixel or less keeps the earlier value, so a finger that barely moves before
  // lifting can still coast.
  if (std::fabs(dx) > 1) lastDelta = b;
  // The threshold only holds back the start; once scrolling, smaller movements turn the node too.
  if (state != STATE_SCROLLING && std::fabs(dx) <= PARAM) return;
  state = STATE_SCROLLING;
  // A dx of 140 is clamped to 100 and turns the node 20 degrees.
  node()->setLocalRotation(node()->localRotation() *
                           engine::Quat::axisAngle(engine::Vec3::up(), b / PIXELS_PER_DEGREE));
}

void MapCenterController::OnFingerUp(const engine::Finger& /*finger*/) {
  if (!TouchAllowed()) {
    state = STATE_IDLE;
    lastDelta = 0;
    return;
  }
  // Here lastDelta is taken as degrees: 40 gives a 40 degree turn over 0.4 s.
  if (state == STATE_SCROLLING || std::fabs(lastDelta) > PARAM2) {
    if (auto* tweens = scene().service<engine::TweenManager>()) {
      StopCoasting();
      tweens
          ->rotateBy(*node(), engine::Vec3::up(), lastDelta,
                     std::fabs(lastDelta) * COAST_SECONDS_PER_DEGREE, engine::Space::Local)
          .setEase(engine::Ease::OutQuad);
    }
    lastDelta = 0;
  }
  state = STATE_IDLE;
}

void MapCenterController::OnFingerDown(const engine::Finger& /*finger*/) {
  StopCoasting();
}

void MapCenterController::StopCoasting() {
  // Node tweens are keyed by their node.
  if (auto* tweens = scene().service<engine::TweenManager>()) tweens->kill(node());
}

void MapCenterController::RotateInitialPosition(engine::Vec3 vector) {
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    node()->setLocalEulerAngles(vector);
    return;
  }
  StopCoasting();
  tweens->localRotate(*node(), vector, DURATION_ROTATE_INITIAL);
}

}  // namespace tarsel
