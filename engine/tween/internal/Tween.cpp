#include "engine/tween/internal/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Durations are float seconds and frame times float sums; a tween that is
// within a microsecond of its end has reached it (no extra frame for 1e-8 s).
constexpr double kSlack = 1e-6;
}  // namespace

Tween::Tween(Scene& scene_, std::unique_ptr<TweenTrack> track_, const void* target_,
             float duration_)
    : scene(&scene_), track(std::move(track_)), target(target_), duration(duration_) {}

bool Tween::linkAlive() const {
  if (linkId == 0) return true;
  if (!link_ || link_->id() != linkId) link_.emplace(*scene, linkId);
  return link_->get() != nullptr;
}

double Tween::totalDuration() const {
  if (!finite()) return std::numeric_limits<double>::infinity();
  return double{duration} * loops;
}

void Tween::fire(const Callback& callback) {
  // A copy: the callback may replace itself through a handle while it runs.
  if (Callback call = callback) call();
}

float Tween::endFraction() const {
  // An even number of yoyo loops ends back at the start.
  return loopType == LoopType::Yoyo && finite() && loops % 2 == 0 ? 0.0f : 1.0f;
}

float Tween::fractionAt(double p) const {
  if (duration <= 0 || (finite() && p >= totalDuration())) return endFraction();
  // Within the first pass (most tweens have only one), the same as below
  // with the loop count 0, without its second division.
  if (!std::signbit(p) && p < duration) return static_cast<float>(p / duration);
  double loop = std::floor(p / duration);
  float f = static_cast<float>((p - loop * duration) / duration);
  if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) f = 1 - f;
  return f;
}

bool Tween::applyAt(double p) {
  return applyFraction(fractionAt(p));
}

bool Tween::applyFraction(float f) {
  if (track && !track->apply(evaluate(ease, f))) {
    killed = true;  // the target went away: end quietly
    return false;
  }
  return true;
}

bool Tween::start() {
  started = true;
  if (track && !track->begin()) {
    killed = true;
    return false;
  }
  fire(onStart);
  return !killed;
}

void Tween::finish() {
  // A tween looping forever completes at the end of a forward pass.
  position = finite() ? totalDuration() : double{duration};
  if (!applyFraction(endFraction())) return;
  fire(onUpdate);
  if (killed) return;  // killed by its own update callback: no completion
  completed = true;
  playing = false;
  if (autoKill) killed = true;
  fire(onComplete);
}

void Tween::advance(float dt) {
  if (killed || !playing) return;
  if (!linkAlive()) {
    killed = true;
    return;
  }
  double step = dt > 0 ? double{dt} : 0.0;

  if (backwards) {
    if (!started) {
      playing = false;
      return;
    }
    position -= step;
    bool atStart = position <= kSlack;
    if (atStart) position = 0;
    if (!applyAt(position)) return;
    fire(onUpdate);
    if (atStart && !killed) {
      playing = false;
      fire(onRewind);
    }
    return;
  }

  if (!delayDone) {
    delayElapsed += step;
    if (delayElapsed < delay - kSlack) return;
    // What is left of this frame after the delay already counts.
    step = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
    delayDone = true;
  }
  if (!started && !start()) return;

  position += step;
  if (finite() && position >= totalDuration() - kSlack) {
    finish();
    return;
  }
  if (!applyAt(position)) return;
  fire(onUpdate);
}

void Tween::complete() {
  if (killed || completed) return;
  if (!linkAlive()) {
    killed = true;
    return;
  }
  delayDone = true;
  backwards = false;
  if (!started && !start()) return;
  finish();
}

void Tween::kill(bool andComplete) {
  if (killed) return;
  if (andComplete) complete();
  killed = true;
}

void Tween::playForward() {
  if (killed) return;
  backwards = false;
  if (!completed) playing = true;
}

void Tween::playBackwards() {
  if (killed) return;
  if (!started || position <= 0) return;
  backwards = true;
  completed = false;
  playing = true;
}

void Tween::rewind() {
  if (killed) return;
  position = 0;
  delayElapsed = 0;
  delayDone = false;
  completed = false;
  backwards = false;
  playing = false;
  if (started && linkAlive()) applyAt(0);
}

void Tween::restart() {
  if (killed) return;
  rewind();
  if (!killed) playing = true;
}

}  // namespace engine
