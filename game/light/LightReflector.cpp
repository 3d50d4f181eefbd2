#include "game/light/LightReflector.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShaderKind.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/light/LightReceiver.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

std::string Describe(engine::Vec3 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buffer;
}

// A ray that starts on the mirror it just left must not meet it again.
constexpr float kRayStartOffset = 1e-3f;

}  // namespace

LightReflector::LightReflector() : layersToBeCollided(XLayers::LightRayMask()) {}

LightReflector* LightReflector::AttachPreview(engine::Node& emitter, engine::Color color) {
  auto* line = emitter.getComponent<engine::LineRenderer>();
  if (!line) line = emitter.addComponent<engine::LineRenderer>();
  // A soft glow, fainter at its far end, so it reads as a forecast rather
  // than as a beam.
  line->shader = engine::ShaderKind::Glow;
  line->color = {color.r, color.g, color.b, 0.55f};
  line->endColor = {color.r, color.g, color.b, 0.2f};
  auto* reflector = emitter.getComponent<LightReflector>();
  return reflector ? reflector : emitter.addComponent<LightReflector>();
}

void LightReflector::onStart() {
  pos.clear();
  animateQueue.clear();
  lineRenderer = node()->getComponent<engine::LineRenderer>();
  if (!lineRenderer) lineRenderer = node()->addComponent<engine::LineRenderer>();
  lineRenderer->worldSpace = true;
  lineRenderer->width = LINE_WIDTH;
  UpdateNodePosition(0, node()->position(), false);
  blockedIndex = -1;
}

void LightReflector::onUpdate() {
  if (!current.IsActive && animateQueue.empty()) {
    // Each trace finds afresh where the path ends; the last trace's end
    // tells an obstacle met again from a new one.
    previousBlockedIndex_ = blockedIndex;
    blockedIndex = -1;
    DrawPredictedReflectionPattern(node()->position(), node()->forward(), maxReflectionCount - 1);
    return;
  }
  if (!current.IsActive) {
    current = animateQueue.front();
    animateQueue.pop_front();
    current.IsActive = true;
  }
  if (current.Counter >= current.Distance) {
    current.IsActive = false;
    // A leg of no length never moved its vertex; it belongs at its end.
    SetLineCount(static_cast<size_t>(current.index) + 1);
    SetLinePoint(static_cast<size_t>(current.index), current.EndPosition);
    return;
  }
  const auto* clock = scene().service<engine::Clock>();
  const float dt = clock ? clock->deltaTime() : 0.0f;
  const float duration = animationDuration > 0 ? animationDuration : 1e-3f;
  current.Counter += dt / duration;
  SetLineCount(static_cast<size_t>(current.index) + 1);
  SetLinePoint(static_cast<size_t>(current.index),
               engine::Vec3::lerp(current.StartPosition, current.EndPosition,
                                  std::min(current.Counter, 1.0f)));
}

engine::Node* LightReflector::LastHit() const {
  if (!lastHit) return nullptr;
  return scene().findById(lastHitId_) == lastHit ? lastHit : nullptr;
}

void LightReflector::DrawPredictedReflectionPattern(engine::Vec3 p, engine::Vec3 d,
                                                    int32_t remaining) {
  auto* world = scene().service<engine::PhysicsWorld>();
  // One leg per pass; the same as calling itself with one reflection fewer.
  for (; remaining > 0; --remaining) {
    const int32_t index = maxReflectionCount - remaining;
    std::optional<engine::RaycastHit> hit;
    if (world)
      hit = world->raycast(p + d * kRayStartOffset, d, maxStepDistance, layersToBeCollided);
    if (hit && XLayers::shouldReflectLight(hit->layer)) {
      d = (d - hit->normal * (2 * engine::Vec3::dot(d, hit->normal))).normalized();
      p = hit->point;
      blockedIndex = -1;
      UpdateNodePosition(index, p, true);
    } else if (hit && XLayers::shouldAbsorbeLight(hit->layer)) {
      // The same obstacle where the path ended last time is not news; a
      // path that had moved off it and comes back is.
      const bool news = LastHit() != hit->node || previousBlockedIndex_ != index + 1;
      const size_t at = static_cast<size_t>(index);
      if (news) {
        lastHit = hit->node;
        lastHitId_ = hit->node->instanceId();
        StingyLog("absorber hit " + std::to_string(hit->layer) + " name=" + hit->node->name() +
                  " blockedIndex = " + std::to_string(previousBlockedIndex_) +
                  " index= " + std::to_string(index));
        StingyLog("pos.Count = " + std::to_string(pos.size()) + " index=" + std::to_string(index));
        if (auto* receiver = hit->node->getComponent<LightReceiver>())
          receiver->ReceiveLight(hit->layer);
        bool animate = true;
        if (pos.size() > at) {
          animate = engine::Vec3::distance(pos[at], hit->point) > MIN_DISTANCE_THRESHOLD;
          pos.resize(at);
        }
        UpdateNodePosition(index, hit->point, animate);
      } else {
        // Still on it: only a move past the threshold shifts the end.
        if (pos.size() > at + 1) pos.resize(at + 1);
        UpdateNodePosition(index, hit->point, true);
      }
      blockedIndex = static_cast<int32_t>(pos.size());
    } else {
      p = p + d * maxStepDistance;
      UpdateNodePosition(index, p, true);
    }
    if (blockedIndex != -1) return;
  }
}

void LightReflector::UpdateNodePosition(int32_t index, engine::Vec3 p, bool animate) {
  if (index < 0) return;
  const size_t at = static_cast<size_t>(index);
  if (at < pos.size()) {
    if (engine::Vec3::distance(pos[at], p) <= MIN_DISTANCE_THRESHOLD) return;
    pos[at] = p;
  } else {
    // Vertices come in order; a gap cannot happen, but never leave one.
    pos.resize(at, p);
    pos.push_back(p);
  }
  SetLineRendererPosition(index, p, animate);
}

void LightReflector::SetLineRendererPosition(int32_t index, engine::Vec3 p, bool animate) {
  if (!animate || index == 0) {
    SetLineCount(pos.size());
    SetLinePoint(static_cast<size_t>(index), p);
    return;
  }
  LineNode n;
  n.StartPosition = pos[static_cast<size_t>(index) - 1];
  n.EndPosition = p;
  n.Distance = engine::Vec3::distance(n.StartPosition, p);
  n.Direction = n.Distance > 0 ? (p - n.StartPosition) * (1 / n.Distance) : engine::Vec3{};
  n.Counter = 0;
  n.index = index;
  n.IsActive = false;
  animateQueue.push_back(n);
  StingyLog("Animate = " + std::to_string(index) + " pos " + Describe(p));
}

void LightReflector::ResetBlockedIndex(int32_t index) {
  if (blockedIndex == index) blockedIndex = -1;
}

void LightReflector::StingyLog(const std::string& text) {
  if (text == lastLog) return;
  lastLog = text;
  VantorUtils::Log(text);
}

void LightReflector::SetLineCount(size_t count) {
  const engine::Vec3 fill = linePoints_.empty() ? node()->position() : linePoints_.back();
  linePoints_.resize(count, fill);
  if (lineRenderer) lineRenderer->setPoints(linePoints_);
}

void LightReflector::SetLinePoint(size_t index, engine::Vec3 p) {
  if (index >= linePoints_.size()) SetLineCount(index + 1);
  linePoints_[index] = p;
  if (lineRenderer) lineRenderer->setPoints(linePoints_);
}

}  // namespace tarsel
