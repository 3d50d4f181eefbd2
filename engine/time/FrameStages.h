#pragma once

namespace engine {

// The work of one frame, split into the stages the frame loop calls in a fixed
// order (see FrameLoop). The app implements the stages it needs; the rest do
// nothing. Behaviours that have not started yet should be started (Scene::
// startPending) at the top of both fixedObjects and updateObjects so a new
// object starts before its first call of either kind.
class FrameStages {
 public:
  virtual ~FrameStages() = default;

  // 1. Pointer, touch and key events gathered since the last frame.
  virtual void deliverInput() {}
  // 2. Each fixed step: first the physics-step work of every object ...
  virtual void fixedObjects() {}
  // ... then physics integrates bodies and hands out the contacts of this step.
  virtual void fixedPhysics() {}
  // 3. The per-frame work of every object.
  virtual void updateObjects() {}
  // 4. Due scheduled calls, then the tweens advance (scaled and real seconds).
  virtual void runScheduled(float /*dt*/) {}
  virtual void advanceTweens(float /*dt*/, float /*unscaledDt*/) {}
  // 5. Late-frame work (cameras following what moved).
  virtual void lateUpdateObjects() {}
  // 6. Deferred destroys (Scene::flushDestroys).
  virtual void flushDestroys() {}
  // 7. Drawing.
  virtual void draw() {}
};

}  // namespace engine
