#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Node;
class Scene;
class Tween;
class TweenTrack;

enum class Space { World, Local };

// The scene's tweens. One per scene, registered as its service
// (scene.setService<TweenManager>(&tweens)) and advanced once per frame after
// the scheduled calls. Create it after its scene and delete it before.
//
// Node tweens hold the node's instance id, never a pointer: when the node is
// deleted the tween ends silently (no completion). A node that is only
// pending destroy keeps tweening until the end of the frame deletes it.
// Their kill key is the node. Start values are read when a tween starts,
// after its delay. Durations are seconds; negative or NaN durations are 0.
class TweenManager {
 public:
  explicit TweenManager(Scene& scene);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Scene& scene() const { return scene_; }

  TweenHandle move(Node& node, Vec3 worldPosition, float duration);
  TweenHandle localMove(Node& node, Vec3 localPosition, float duration);
  // Local y only; x and z stay free for other tweens or code.
  TweenHandle localHeight(Node& node, float localY, float duration);
  TweenHandle scale(Node& node, Vec3 localScale, float duration);
  // Shortest turn to an orientation (Euler angles in degrees or a quaternion).
  TweenHandle rotate(Node& node, Quat worldRotation, float duration);
  TweenHandle rotate(Node& node, Vec3 worldEulerDegrees, float duration);
  TweenHandle localRotate(Node& node, Quat localRotation, float duration);
  TweenHandle localRotate(Node& node, Vec3 localEulerDegrees, float duration);
  // Turns by `degrees` about `axis` (a world axis, or one of the node's own);
  // any angle, full turns included, in the sign's direction.
  TweenHandle rotateBy(Node& node, Vec3 axis, float degrees, float duration,
                       Space space = Space::World);
  // Moves to `position` in `jumps` hops of `height` over the whole duration:
  // x and z (and the base height) follow the easing, each hop is a parabola.
  TweenHandle jump(Node& node, Vec3 position, float height, int jumps, float duration,
                   Space space = Space::World);

  // Plain values through a setter; `target` is the kill key (any address,
  // never dereferenced). The setter's owner must outlive the tween or kill it.
  TweenHandle value(const void* target, float from, float to, float duration,
                    std::function<void(float)> set);
  TweenHandle value(const void* target, Vec3 from, Vec3 to, float duration,
                    std::function<void(Vec3)> set);
  TweenHandle value(const void* target, Color from, Color to, float duration,
                    std::function<void(Color)> set);
  TweenHandle value(const void* target, Quat from, Quat to, float duration,
                    std::function<void(Quat)> set);
  // The same, starting from whatever `get` returns when the tween starts.
  TweenHandle valueFrom(const void* target, std::function<float()> get, float to, float duration,
                        std::function<void(float)> set);
  TweenHandle valueFrom(const void* target, std::function<Vec3()> get, Vec3 to, float duration,
                        std::function<void(Vec3)> set);
  TweenHandle valueFrom(const void* target, std::function<Color()> get, Color to, float duration,
                        std::function<void(Color)> set);
  TweenHandle valueFrom(const void* target, std::function<Quat()> get, Quat to, float duration,
                        std::function<void(Quat)> set);
  // Nothing but a completion after `delay` seconds.
  TweenHandle delayedCall(const void* target, float delay, std::function<void()> call);

  // `dt` scaled seconds; tweens that asked for unscaled time get `unscaledDt`.
  // Tweens made during the advance start with the next one.
  void advance(float dt) { advance(dt, dt); }
  void advance(float dt, float unscaledDt);

  // Ends every tween with that target; with `complete` each first jumps to
  // its end value and runs its completion. Returns how many were ended.
  int kill(const void* target, bool complete = false);
  void killAll(bool complete = false);
  bool isTweening(const void* target) const;
  // Tweens that exist / that are playing (waiting in a delay counts).
  size_t activeCount() const;
  size_t playingCount() const;

 private:
  TweenHandle add(std::unique_ptr<TweenTrack> track, const void* target, int linkId,
                  float duration);
  bool accepts(const Node& node, const char* what) const;
  bool matches(const Tween& tween, const void* target) const;
  void compact();

  Scene& scene_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  bool advancing_ = false;
  // Expires when the manager is deleted, so an advance can tell that a
  // callback deleted it and stop touching it.
  Liveness alive_;
};

}  // namespace engine
