#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Easing.h"
#include "engine/scene/NodeLookup.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/internal/TweenTrack.h"

namespace engine {

class Scene;

// One running tween (internal to engine/tween; code holds a TweenHandle).
// Time runs in two parts: the delay, then `position` seconds into the loops.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween(Scene& scene, std::unique_ptr<TweenTrack> track, const void* target, float duration);

  // Settings, meant to be given before the tween starts.
  Scene* scene;
  std::unique_ptr<TweenTrack> track;  // null for a delayed call
  const void* target;
  int linkId = 0;  // instance id of the node whose deletion ends the tween; 0: none
  float duration;
  float delay = 0;
  Ease ease = Ease::Linear;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;
  bool unscaledTime = false;
  Callback onStart, onUpdate, onComplete, onRewind;

  // State.
  bool killed = false;
  bool playing = true;
  bool backwards = false;
  bool completed = false;
  bool started = false;  // start values read and onStart called (once)
  bool delayDone = false;
  double delayElapsed = 0;
  double position = 0;

  void advance(float dt);
  // Jumps to the end value and runs the completion (if not already complete).
  void complete();
  // Stops; with `complete` it first jumps to the end and runs the completion.
  void kill(bool complete);
  void playForward();
  void playBackwards();
  // Back to the start value and the start of the delay, paused.
  void rewind();
  void restart();

  bool linkAlive() const;
  bool finite() const { return loops >= 0; }
  double totalDuration() const;

 private:
  bool start();
  bool applyAt(double position);
  bool applyFraction(float f);
  float fractionAt(double position) const;
  float endFraction() const;
  void finish();
  void fire(const Callback& callback);

  // The linked node's lookup, made for the link id it was asked with.
  mutable std::optional<NodeLookup> link_;
};

}  // namespace engine
