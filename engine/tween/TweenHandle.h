#pragma once

#include <functional>
#include <memory>

#include "engine/math/Easing.h"

namespace engine {

class Node;
class Tween;

enum class LoopType {
  Restart,  // each loop plays from the start value again
  Yoyo,     // every other loop plays backwards
};

// Refers to a tween made by a TweenManager. Cheap to copy; once the tween is
// gone (completed with auto-kill, killed, its node deleted, or the manager
// deleted) every call is a harmless no-op and the queries answer false.
//
// The setters return the handle so a tween reads as one statement:
//   tweens.localMove(node, to, 0.5f).setEase(Ease::OutQuad).onComplete([this] { ... });
// Give them before the tween starts; a changed delay or from-value does
// nothing once it has.
class TweenHandle {
 public:
  using Callback = std::function<void()>;

  TweenHandle() = default;

  // The tween still exists (it may be paused, waiting for its delay, or
  // complete but kept because auto-kill is off).
  bool isActive() const;
  // Active, not paused and not complete (a tween in its delay is playing).
  bool isPlaying() const;
  // Complete and kept because auto-kill is off (with auto-kill a completed
  // tween is simply gone: isActive() turns false).
  bool isComplete() const;
  // Seconds played since the delay ended (loops included).
  float elapsed() const;

  // Stops where it is and runs nothing; with `complete`, jumps to the end
  // value and runs the completion callback first.
  void kill(bool complete = false);
  // Jumps to the end value and runs the completion callback; the tween then
  // ends unless auto-kill is off.
  void complete();
  void pause();
  // Resumes in the direction it was going.
  void play();
  void playForward();
  // Plays back towards the start value from where it is; onRewind when there.
  void playBackwards();
  // Back to the start value and the start of the delay, paused.
  void rewind();
  // Rewinds and plays again (delay included).
  void restart();

  TweenHandle& setEase(Ease ease);
  // Seconds before the tween starts; negative or NaN: none.
  TweenHandle& setDelay(float seconds);
  // count -1 loops forever; 0 or anything below -1 counts as 1.
  TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
  // The target value is an offset from the value the tween starts from.
  TweenHandle& setRelative(bool relative = true);
  // Off keeps a completed tween so it can be rewound or played backwards.
  TweenHandle& setAutoKill(bool autoKill);
  // Advances by real time, ignoring the time scale.
  TweenHandle& setUnscaledTime(bool unscaled = true);
  // The key that TweenManager::kill(target) and isTweening(target) match.
  TweenHandle& setTarget(const void* target);
  // Ends the tween silently when `node` (of the manager's scene) is deleted.
  TweenHandle& linkTo(const Node& node);

  // Once, when the delay is over and the tween starts.
  TweenHandle& onStart(Callback callback);
  // After every change of the value, the last one included.
  TweenHandle& onUpdate(Callback callback);
  // Each time the tween reaches its end playing forwards (once with auto-kill).
  TweenHandle& onComplete(Callback callback);
  // When playing backwards reaches the start.
  TweenHandle& onRewind(Callback callback);

 private:
  friend class TweenManager;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
  std::shared_ptr<Tween> live() const;

  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
