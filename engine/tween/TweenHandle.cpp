#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/internal/Tween.h"

namespace engine {

// The result shares ownership, so the tween stays in memory for the whole call even if a callback
// makes the manager drop it.
std::shared_ptr<Tween> TweenHandle::live() const {
  std::shared_ptr<Tween> t = tween_.lock();
  // A tween whose node was deleted is gone even before the next advance drops it.
  return t && !t->killed && t->linkAlive() ? t : nullptr;
}

bool TweenHandle::isActive() const {
  return live() != nullptr;
}

bool TweenHandle::isPlaying() const {
  auto t = live();
  return t && t->playing && !t->completed;
}

bool TweenHandle::isComplete() const {
  auto t = live();
  return t && t->completed;
}

// 0 also stands for a tween that is gone; isActive() tells the two apart.
float TweenHandle::elapsed() const {
  auto t = live();
  return t ? static_cast<float>(t->position) : 0.0f;
}

void TweenHandle::kill(bool complete) {
  if (auto t = live()) t->kill(complete);
}

void TweenHandle::complete() {
  if (auto t = live()) t->complete();
}

void TweenHandle::pause() {
  // Leaves `backwards` as it is, which is how play() knows the direction to resume in.
  if (auto t = live()) t->playing = false;
}

void TweenHandle::play() {
  if (auto t = live()) {
    if (t->backwards) {
      t->playBackwards();
    } else {
      t->playForward();
    }
  }
}

void TweenHandle::playForward() {
  if (auto t = live()) t->playForward();
}

void TweenHandle::playBackwards() {
  if (auto t = live()) t->playBackwards();
}

void TweenHandle::rewind() {
  if (auto t = live()) t->rewind();
}

void TweenHandle::restart() {
  if (auto t = live()) t->restart();
}

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto t = live()) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  // NaN fails the comparison too, so it becomes 0.
  if (auto t = live()) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
  if (auto t = live()) {
    // 3 stays 3, 0 and -5 become 1, and only -1 means forever.
    t->loops = count == -1 ? -1 : std::max(count, 1);
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::setRelative(bool relative) {
  // A delayed call has no track, so there is nothing to make relative.
  if (auto t = live(); t && t->track) t->track->setRelative(relative);
  return *this;
}

TweenHandle& TweenHandle::setAutoKill(bool autoKill) {
  if (auto t = live()) t->autoKill = autoKill;
  return *this;
}

TweenHandle& TweenHandle::setUnscaledTime(bool unscaled) {
  if (auto t = live()) t->unscaledTime = unscaled;
  return *this;
}

TweenHandle& TweenHandle::setTarget(const void* target) {
  if (auto t = live()) t->target = target;
  return *this;
}

TweenHandle& TweenHandle::linkTo(const Node& node) {
  if (auto t = live()) t->linkId = node.instanceId();
  return *this;
}

TweenHandle& TweenHandle::onStart(Callback callback) {
  if (auto t = live()) t->onStart = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::onUpdate(Callback callback) {
  if (auto t = live()) t->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::onComplete(Callback callback) {
  if (auto t = live()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::onRewind(Callback callback) {
  if (auto t = live()) t->onRewind = std::move(callback);
  return *this;
}

}  // namespace engine
