#include "engine/tween/TweenManager.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/tween/internal/Tween.h"
#include "engine/tween/internal/TweenTrack.h"

namespace engine {
namespace {

// t is not clamped, so an overshooting ease goes past the end: from 0 to 10 at t = 1.1 gives 11.
float interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
Vec3 interpolate(Vec3 a, Vec3 b, float t) {
  return Vec3::lerp(a, b, t);
}
Color interpolate(Color a, Color b, float t) {
  return Color::lerp(a, b, t);
}
// Overshooting curves go past the ends, which Quat::slerp clamps away.
Quat interpolate(Quat a, Quat b, float t) {
  if (t >= 0 && t <= 1) return Quat::slerp(a, b, t);
  float d = Quat::dot(a, b);
  // q and -q are the same orientation. Flipping b when the dot product is negative makes the turn
  // take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal orientations sin(theta) is close to 0 and the division below would lose
  // precision, so a normalized straight blend is used instead.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  // The slerp weights without a clamp on t. With theta = 60 degrees and t = 1.1, wa is
  // sin(-6)/sin(60), about -0.12, and wb is sin(66)/sin(60), about 1.05, which carries the turn a
  // little beyond b.
  float theta = std::acos(d), s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

float offset(float start, float by) {
  return start + by;
}
Vec3 offset(Vec3 start, Vec3 by) {
  return start + by;
}
// Alpha is offset like the other channels, and the sums are not clamped here.
Color offset(Color start, Color by) {
  return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
}
// A relative turn is in the target's own frame.
Quat offset(Quat start, Quat by) {
  return (start * by).normalized();
}

// A value from a start (given, or read when the tween starts) to an end.
template <class V>
class ValueTrack : public TweenTrack {
 public:
  using Get = std::function<std::optional<V>()>;
  using Set = std::function<bool(const V&)>;  // false: the target is gone

  ValueTrack(std::optional<V> from, Get get, V to, Set set, bool outsideCode)
      : from_(from),
        get_(std::move(get)),
        to_(to),
        set_(std::move(set)),
        outsideCode_(outsideCode) {}

  // A given from-value wins over the getter. With neither, or when the getter finds no target,
  // there is no start value and the tween can't begin.
  bool begin() override {
    if (from_) {
      start_ = *from_;
    } else {
      std::optional<V> v = get_ ? get_() : std::nullopt;
      if (!v) return false;
      start_ = *v;
    }
    // The end is worked out here once, so a setRelative() after this point has no effect until
    // begin() runs again.
    end_ = relative_ ? offset(start_, to_) : to_;
    return true;
  }
  bool apply(float t) override {
    // The ends are written exactly, not as a + (b - a) * 1.
    return set_(t == 0 ? start_ : t == 1 ? end_ : interpolate(start_, end_, t));
  }
  void setRelative(bool relative) override { relative_ = relative; }
  bool runsOutsideCode() const override { return outsideCode_; }

 private:
  std::optional<V> from_;
  Get get_;
  V to_;
  Set set_;
  bool outsideCode_;
  V start_{}, end_{};
  bool relative_ = false;
};

// Reads and writes a property of a node found by id, so a deleted node simply
// reads as gone.
template <class V, class GetFn, class SetFn>
std::unique_ptr<TweenTrack> nodeTrack(Scene& scene, int id, V to, GetFn get, SetFn set) {
  // The getter and the setter each keep their own lookup and resolve the node at every call. Only
  // the manager's own lambdas run here, hence false for outsideCode.
  return std::make_unique<ValueTrack<V>>(
      std::nullopt,
      [node = NodeLookup(scene, id), get]() -> std::optional<V> {
        Node* n = node.get();
        if (!n) return std::nullopt;
        return get(*n);
      },
      to,
      [node = NodeLookup(scene, id), set](const V& v) {
        Node* n = node.get();
        if (!n) return false;
        set(*n, v);
        return true;
      },
      false);
}

// Turns a node by an angle rather than towards an orientation. An orientation can't express more
// than one full turn, so the angle itself is what gets scaled by t.
class RotateByTrack : public TweenTrack {
 public:
  RotateByTrack(Scene& scene, int id, Vec3 axis, float degrees, Space space)
      : scene_(scene), id_(id), axis_(axis), degrees_(degrees), space_(space) {}

  bool begin() override {
    Node* n = scene_.findById(id_);
    if (!n) return false;
    start_ = space_ == Space::World ? n->rotation() : n->localRotation();
    return true;
  }
  bool apply(float t) override {
    Node* n = scene_.findById(id_);
    if (!n) return false;
    // Built from the start rotation each time rather than added to the last one, so rounding
    // errors don't pile up. For 720 degrees, t = 0.25 gives a turn of 180.
    Quat turn = Quat::axisAngle(axis_, degrees_ * t);
    if (space_ == Space::World) {
      // The order of the product picks the frame: the turn on the left is about a world axis, on
      // the right about the node's own axis.
      n->setRotation((turn * start_).normalized());
    } else {
      n->setLocalRotation((start_ * turn).normalized());
    }
    return true;
  }
  bool runsOutsideCode() const override { return false; }

 private:
  Scene& scene_;
  int id_;
  Vec3 axis_;
  float degrees_;
  Space space_;
  Quat start_;
};

// Moves a node in a straight line from start to end and adds a row of equal parabolas to y. Start
// and end are both in the chosen space, so `to` must be given in that space.
class JumpTrack : public TweenTrack {
 public:
  JumpTrack(Scene& scene, int id, Vec3 to, float height, int jumps, Space space)
      : scene_(scene), id_(id), to_(to), height_(height), jumps_(jumps), space_(space) {}

  bool begin() override {
    Node* n = scene_.findById(id_);
    if (!n) return false;
    start_ = space_ == Space::World ? n->position() : n->localPosition();
    end_ = relative_ ? start_ + to_ : to_;
    return true;
  }
  bool apply(float t) override {
    Node* n = scene_.findById(id_);
    if (!n) return false;
    Vec3 p = t == 1 ? end_ : t == 0 ? start_ : Vec3::lerp(start_, end_, t);
    // The whole part of hops counts finished jumps and phase runs from 0 to 1 within the current
    // one. At t = 1 hops is a whole number, so phase is 0 and the node lands exactly on end_.
    float hops = t * jumps_;
    float phase = hops - std::floor(hops);
    // 4 * phase * (1 - phase) is 0 at both ends of a hop and 1 in the middle. With 2 jumps of
    // height 3, t = 0.25 gives phase 0.5 and adds the full 3.
    p.y += height_ * 4 * phase * (1 - phase);
    if (space_ == Space::World) {
      n->setPosition(p);
    } else {
      n->setLocalPosition(p);
    }
    return true;
  }
  void setRelative(bool relative) override { relative_ = relative; }
  bool runsOutsideCode() const override { return false; }

 private:
  Scene& scene_;
  int id_;
  Vec3 to_;
  float height_;
  int jumps_;
  Space space_;
  Vec3 start_, end_;
  bool relative_ = false;
};

// Wraps the caller's own functions in a track. The last argument marks it as running outside code,
// so advance() holds the tween while it runs.
template <class V>
std::unique_ptr<TweenTrack> setterTrack(std::optional<V> from, std::function<V()> get, V to,
                                        std::function<void(V)> set) {
  typename ValueTrack<V>::Get readStart;
  // An empty getter must stay empty: wrapped in a lambda it would look callable to begin() and
  // throw when called.
  if (get) readStart = [get = std::move(get)]() -> std::optional<V> { return get(); };
  return std::make_unique<ValueTrack<V>>(
      from, std::move(readStart), to,
      [set = std::move(set)](const V& v) {
        // With no setter the tween still runs its time and callbacks. The answer is true
        // regardless, so such a track never reports its target as gone.
        if (set) set(v);
        return true;
      },
      true);
}

}  // namespace

TweenManager::TweenManager(Scene& scene) : scene_(scene) {}

// Marks the tweens before letting go of them, because an advance() further up the stack may still
// hold one, and its handles must then read as dead. No completion runs. The scene must still exist
// here.
TweenManager::~TweenManager() {
  for (auto& t : tweens_)
    t->killed = true;
  tweens_.clear();
  // Another manager may have been registered since; its registration is left alone.
  if (scene_.service<TweenManager>() == this) scene_.setService<TweenManager>(nullptr);
}

TweenHandle TweenManager::add(std::unique_ptr<TweenTrack> track, const void* target, int linkId,
                              float duration) {
  // Written as a negated test so that NaN is caught as well as negative numbers.
  if (!(duration >= 0)) {
    Log::warning("TweenManager: duration " + std::to_string(duration) + " is not >= 0; using 0");
    duration = 0;
  }
  auto tween = std::make_shared<Tween>(scene_, std::move(track), target, duration);
  tween->linkId = linkId;
  tweens_.push_back(tween);
  // The list holds the owning reference; the handle gets a weak one and doesn't keep the tween
  // alive.
  return TweenHandle(tween);
}

// Tracks resolve the node's id in this manager's scene, so the node has to belong to it. Callers
// return an empty handle on refusal, and setters chained to that do nothing.
bool TweenManager::accepts(const Node& node, const char* what) const {
  if (&node.scene() == &scene_) return true;
  Log::error(std::string("TweenManager: ") + what + " of node \"" + node.name() +
             "\", which belongs to another scene; ignored");
  return false;
}

TweenHandle TweenManager::move(Node& node, Vec3 worldPosition, float duration) {
  if (!accepts(node, "move")) return {};
  return add(nodeTrack(
                 scene_, node.instanceId(), worldPosition, [](Node& n) { return n.position(); },
                 [](Node& n, Vec3 p) { n.setPosition(p); }),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::localMove(Node& node, Vec3 localPosition, float duration) {
  if (!accepts(node, "localMove")) return {};
  return add(
      nodeTrack(
          scene_, node.instanceId(), localPosition, [](Node& n) { return n.localPosition(); },
          [](Node& n, Vec3 p) { n.setLocalPosition(p); }),
      &node, node.instanceId(), duration);
}

TweenHandle TweenManager::localHeight(Node& node, float localY, float duration) {
  if (!accepts(node, "localHeight")) return {};
  return add(nodeTrack(
                 scene_, node.instanceId(), localY, [](Node& n) { return n.localPosition().y; },
                 [](Node& n, float y) {
                   // Reads the position afresh for each write, so x and z set by others since the
                   // last step are kept.
                   Vec3 p = n.localPosition();
                   p.y = y;
                   n.setLocalPosition(p);
                 }),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::scale(Node& node, Vec3 localScale, float duration) {
  if (!accepts(node, "scale")) return {};
  return add(nodeTrack(
                 scene_, node.instanceId(), localScale, [](Node& n) { return n.localScale(); },
                 [](Node& n, Vec3 s) { n.setLocalScale(s); }),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::rotate(Node& node, Quat worldRotation, float duration) {
  if (!accepts(node, "rotate")) return {};
  // The end value is written as it stands at t = 1, so it has to be of unit length already.
  return add(nodeTrack(
                 scene_, node.instanceId(), worldRotation.normalized(),
                 [](Node& n) { return n.rotation(); }, [](Node& n, Quat q) { n.setRotation(q); }),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::rotate(Node& node, Vec3 worldEulerDegrees, float duration) {
  // Becoming an orientation drops full turns: 370 degrees about y ends up the same as 10. Use
  // rotateBy() for whole turns.
  return rotate(node, Quat::euler(worldEulerDegrees), duration);
}

TweenHandle TweenManager::localRotate(Node& node, Quat localRotation, float duration) {
  if (!accepts(node, "localRotate")) return {};
  return add(nodeTrack(
                 scene_, node.instanceId(), localRotation.normalized(),
                 [](Node& n) { return n.localRotation(); },
                 [](Node& n, Quat q) { n.setLocalRotation(q); }),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::localRotate(Node& node, Vec3 localEulerDegrees, float duration) {
  return localRotate(node, Quat::euler(localEulerDegrees), duration);
}

TweenHandle TweenManager::rotateBy(Node& node, Vec3 axis, float degrees, float duration,
                                   Space space) {
  if (!accepts(node, "rotateBy")) return {};
  // An axis this short has no usable direction. The test is on the squared length, so the limit is
  // a length of 0.000001.
  if (axis.sqrLength() < 1e-12f) {
    Log::warning("TweenManager: rotateBy of node \"" + node.name() +
                 "\" with a zero axis; turning about y");
    axis = Vec3::up();
  }
  return add(std::make_unique<RotateByTrack>(scene_, node.instanceId(), axis, degrees, space),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::jump(Node& node, Vec3 position, float height, int jumps, float duration,
                               Space space) {
  if (!accepts(node, "jump")) return {};
  // With 0 jumps the arc would vanish and the node would just slide to its position.
  if (jumps < 1) {
    Log::warning("TweenManager: jump of node \"" + node.name() + "\" with " +
                 std::to_string(jumps) + " jumps; using 1");
    jumps = 1;
  }
  return add(std::make_unique<JumpTrack>(scene_, node.instanceId(), position, height, jumps, space),
             &node, node.instanceId(), duration);
}

TweenHandle TweenManager::value(const void* target, float from, float to, float duration,
                                std::function<void(float)> set) {
  // The key is whatever the caller passes, and 0 stands in for the node id; linkTo() can set one
  // afterwards.
  return add(setterTrack<float>(from, {}, to, std::move(set)), target, 0, duration);
}
TweenHandle TweenManager::value(const void* target, Vec3 from, Vec3 to, float duration,
                                std::function<void(Vec3)> set) {
  return add(setterTrack<Vec3>(from, {}, to, std::move(set)), target, 0, duration);
}
TweenHandle TweenManager::value(const void* target, Color from, Color to, float duration,
                                std::function<void(Color)> set) {
  return add(setterTrack<Color>(from, {}, to, std::move(set)), target, 0, duration);
}
TweenHandle TweenManager::value(const void* target, Quat from, Quat to, float duration,
                                std::function<void(Quat)> set) {
  return add(setterTrack<Quat>(from, {}, to, std::move(set)), target, 0, duration);
}

TweenHandle TweenManager::valueFrom(const void* target, std::function<float()> get, float to,
                                    float duration, std::function<void(float)> set) {
  // With no from-value, begin() has to call `get`, which puts the reading at the tween's start
  // rather than here.
  return add(setterTrack<float>(std::nullopt, std::move(get), to, std::move(set)), target, 0,
             duration);
}
TweenHandle TweenManager::valueFrom(const void* target, std::function<Vec3()> get, Vec3 to,
                                    float duration, std::function<void(Vec3)> set) {
  return add(setterTrack<Vec3>(std::nullopt, std::move(get), to, std::move(set)), target, 0,
             duration);
}
TweenHandle TweenManager::valueFrom(const void* target, std::function<Color()> get, Color to,
                                    float duration, std::function<void(Color)> set) {
  return add(setterTrack<Color>(std::nullopt, std::move(get), to, std::move(set)), target, 0,
             duration);
}
TweenHandle TweenManager::valueFrom(const void* target, std::function<Quat()> get, Quat to,
                                    float duration, std::function<void(Quat)> set) {
  return add(setterTrack<Quat>(std::nullopt, std::move(get), to, std::move(set)), target, 0,
             duration);
}

TweenHandle TweenManager::delayedCall(const void* target, float delay, std::function<void()> call) {
  // No track and no duration, so only the delay takes time and the completion follows it.
  TweenHandle h = add(nullptr, target, 0, 0);
  h.setDelay(delay).onComplete(std::move(call));
  return h;
}

void TweenManager::advance(float dt, float unscaledDt) {
  if (advancing_) {
    Log::error("TweenManager: advance called from inside a tween callback; ignored");
    return;
  }
  advancing_ = true;
  const Liveness::Token alive = alive_.token();
  // Tweens added by callbacks wait for the next advance.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    const float step = t->unscaledTime ? unscaledDt : dt;
    if (t->onStart || t->onUpdate || t->onComplete || t->onRewind ||
        (t->track && t->track->runsOutsideCode())) {
      // Kept alive through its own callbacks, which may even end the manager.
      std::shared_ptr<Tween> keep = tweens_[i];
      t->advance(step);
      if (alive.expired()) return;
    } else {
      // Without callbacks or outside setters nothing but the manager's own
      // compaction, after this loop, lets go of it.
      t->advance(step);
    }
  }
  advancing_ = false;
  compact();
}

bool TweenManager::matches(const Tween& t, const void* target) const {
  // A tween whose node was deleted matches nothing, even a new node that
  // happens to sit at the old address.
  return !t.killed && t.target == target && t.linkAlive();
}

int TweenManager::kill(const void* target, bool complete) {
  int n = 0;
  // Taken before the loop, so tweens added by completion callbacks are not ended by this call.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    if (!matches(*t, target)) continue;
    t->kill(complete);
    ++n;
  }
  // During an advance removal would shift the indices its loop uses; advance() compacts when it is
  // done.
  if (!advancing_) compact();
  return n;
}

void TweenManager::killAll(bool complete) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    t->kill(complete);
  }
  if (!advancing_) compact();
}

// Paused tweens, and completed ones kept with auto-kill off, count as well.
bool TweenManager::isTweening(const void* target) const {
  for (const auto& t : tweens_) {
    if (matches(*t, target)) return true;
  }
  return false;
}

// Checks the link too, since a tween whose node was deleted can stay in the list until a later
// advance drops it.
size_t TweenManager::activeCount() const {
  size_t n = 0;
  for (const auto& t : tweens_)
    n += !t->killed && t->linkAlive();
  return n;
}

size_t TweenManager::playingCount() const {
  size_t n = 0;
  for (const auto& t : tweens_)
    n += !t->killed && t->playing && !t->completed && t->linkAlive();
  return n;
}

// Keeps the order of the remaining tweens, which is the order they are advanced in. Must not run
// while advance() is looping.
void TweenManager::compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed; });
}

}  // namespace engine
