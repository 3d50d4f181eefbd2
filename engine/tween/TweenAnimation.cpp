/*
 * Plays a tween described by a definition on the component's own node. Playing goes through
 * ensureBuilt, which keeps an active tween or has build make one through the scene's TweenManager,
 * choosing a getter and setter by the definition's type. The component holds the resulting handle,
 * and pausing, rewinding and reversing act on that handle without building anything. Fade has no
 * node property behind it, so its values pass through the functions given to bindValue. Enabling
 * the component may start playback, and destroying it kills the tween.
 */
#include "engine/tween/TweenAnimation.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, TweenAnimationType>, 7> kTypeNames = {{
    {"Move", TweenAnimationType::Move},
    {"LocalMove", TweenAnimationType::LocalMove},
    {"LocalHeight", TweenAnimationType::LocalHeight},
    {"Scale", TweenAnimationType::Scale},
    {"Rotate", TweenAnimationType::Rotate},
    {"LocalRotate", TweenAnimationType::LocalRotate},
    {"Fade", TweenAnimationType::Fade},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters because tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A tween of one node property, from the definition's from-value or from
// what the node holds when the tween starts. The node is found by id on
// every write, so a deleted node is never touched.
template <class V, class GetFn, class SetFn>
TweenHandle nodeValue(TweenManager& tweens, Node& node, bool hasFrom, V from, V to, float duration,
                      GetFn get, SetFn set) {
  Scene* scene = &node.scene();
  int id = node.instanceId();
  // Captures the id rather than the node, so a write after the node's deletion finds nothing and
  // does nothing. The scene is held as a plain pointer and must outlive the tween.
  std::function<void(V)> write = [scene, id, set](V v) {
    if (Node* n = scene->findById(id)) set(*n, v);
  };
  if (hasFrom) return tweens.value(&node, from, to, duration, std::move(write));
  std::function<V()> read = [scene, id, get]() {
    Node* n = scene->findById(id);
    return n ? get(*n) : V{};
  };
  return tweens.valueFrom(&node, std::move(read), to, duration, std::move(write));
}

}  // namespace

std::optional<TweenAnimationType> tweenAnimationTypeFromName(std::string_view name) {
  for (const auto& [text, type] : kTypeNames) {
    if (equalsIgnoringCase(text, name)) return type;
  }
  return std::nullopt;
}

// Ids are compared exactly, unlike type names; with duplicates the first component returned wins,
// and no match gives nullptr.
TweenAnimation* TweenAnimation::find(const Node& node, std::string_view id) {
  for (TweenAnimation* a : node.getComponents<TweenAnimation>()) {
    if (a->id() == id) return a;
  }
  return nullptr;
}

TweenManager* TweenAnimation::manager() const {
  return node() ? scene().service<TweenManager>() : nullptr;
}

TweenHandle TweenAnimation::build(TweenManager& tweens) {
  Node& n = *node();
  const TweenAnimationDef& d = def_;
  bool relative = d.relative;
  TweenHandle h;
  switch (d.type) {
    case TweenAnimationType::Move:
      h = nodeValue(
          tweens, n, d.hasFrom, d.from, d.to, d.duration, [](Node& x) { return x.position(); },
          [](Node& x, Vec3 v) { x.setPosition(v); });
      break;
    case TweenAnimationType::LocalMove:
      h = nodeValue(
          tweens, n, d.hasFrom, d.from, d.to, d.duration, [](Node& x) { return x.localPosition(); },
          [](Node& x, Vec3 v) { x.setLocalPosition(v); });
      break;
    case TweenAnimationType::LocalHeight:
      h = nodeValue(
          tweens, n, d.hasFrom, d.fromValue, d.toValue, d.duration,
          [](Node& x) { return x.localPosition().y; },
          [](Node& x, float y) {
            // Reads the position afresh on each write and replaces only y, so x and z changed by
            // other code during the tween are kept.
            Vec3 p = x.localPosition();
            p.y = y;
            x.setLocalPosition(p);
          });
      break;
    case TweenAnimationType::Scale:
      h = nodeValue(
          tweens, n, d.hasFrom, d.from, d.to, d.duration, [](Node& x) { return x.localScale(); },
          [](Node& x, Vec3 v) { x.setLocalScale(v); });
      break;
    case TweenAnimationType::Rotate:
      // A relative turn works on Euler angles, which can hold a full turn or more as an offset; as
      // a rotation, a full turn is the same as none. Absolute turns go between two orientations as
      // quaternions.
      if (relative) {
        h = nodeValue(
            tweens, n, d.hasFrom, d.from, d.to, d.duration, [](Node& x) { return x.eulerAngles(); },
            [](Node& x, Vec3 e) { x.setEulerAngles(e); });
      } else {
        h = nodeValue(
            tweens, n, d.hasFrom, Quat::euler(d.from), Quat::euler(d.to), d.duration,
            [](Node& x) { return x.rotation(); }, [](Node& x, Quat q) { x.setRotation(q); });
      }
      break;
    case TweenAnimationType::LocalRotate:
      if (relative) {
        h = nodeValue(
            tweens, n, d.hasFrom, d.from, d.to, d.duration,
            [](Node& x) { return x.localEulerAngles(); },
            [](Node& x, Vec3 e) { x.setLocalEulerAngles(e); });
      } else {
        h = nodeValue(
            tweens, n, d.hasFrom, Quat::euler(d.from), Quat::euler(d.to), d.duration,
            [](Node& x) { return x.localRotation(); },
            [](Node& x, Quat q) { x.setLocalRotation(q); });
      }
      break;
    case TweenAnimationType::Fade: {
      // `this` outlives the tween: onDestroy kills it.
      std::function<void(float)> write = [this](float v) {
        if (set_) set_(v);
      };
      if (d.hasFrom) {
        h = tweens.value(&n, d.fromValue, d.toValue, d.duration, std::move(write));
      } else {
        // Looks up get_ when the start value is read, not here, so a getter bound after building
        // but before that read is still used. With no getter the tween starts from the
        // definition's fromValue.
        h = tweens.valueFrom(
            &n, std::function<float()>([this] { return get_ ? get_() : def_.fromValue; }),
            d.toValue, d.duration, std::move(write));
      }
      break;
    }
  }
  h.setEase(d.ease)
      .setDelay(d.delay)
      .setLoops(d.loops, d.loopType)
      .setRelative(relative)
      .setAutoKill(d.autoKill)
      .setUnscaledTime(d.unscaledTime)
      .linkTo(n)
      .onStart([this] {
        // Calls a copy, so a callback that replaces onStart_ does not destroy the function it is
        // running in.
        if (auto call = onStart_) call();
      })
      .onComplete([this] {
        if (auto call = onComplete_) call();
      });
  return h;
}

bool TweenAnimation::ensureBuilt() {
  // An active tween keeps the settings it was built with; later changes to the definition show
  // only once a new one is built.
  if (tween_.isActive()) return true;
  TweenManager* tweens = manager();
  if (!tweens) {
    Log::warning("TweenAnimation \"" + def_.id + "\" on node \"" +
                 (node() ? node()->name() : std::string("?")) +
                 "\": the scene has no TweenManager; not played");
    return false;
  }
  tween_ = build(*tweens);
  return tween_.isActive();
}

void TweenAnimation::restart() {
  if (ensureBuilt()) tween_.restart();
}

void TweenAnimation::playForward() {
  if (tween_.isActive()) {
    tween_.playForward();
  } else {
    ensureBuilt();  // a new tween plays forwards from the start
  }
}

void TweenAnimation::playBackwards() {
  // Never builds: a tween that has not started has no progress to reverse.
  tween_.playBackwards();
}

void TweenAnimation::pause() {
  tween_.pause();
}

void TweenAnimation::rewind() {
  tween_.rewind();
}

void TweenAnimation::complete() {
  // Builds a tween if none is active, so completing an animation that was never played still
  // applies its end value.
  if (ensureBuilt()) tween_.complete();
}

void TweenAnimation::kill() {
  tween_.kill();
  // Emptying the handle makes the next play build a new tween.
  tween_ = {};
}

void TweenAnimation::bindValue(std::function<float()> get, std::function<void(float)> set) {
  get_ = std::move(get);
  set_ = std::move(set);
}

void TweenAnimation::onEnable() {
  if (!everEnabled_) {
    everEnabled_ = true;
    // The first enable looks at autoPlay alone, and restartOnEnable counts from the second. With
    // autoPlay off and restartOnEnable on, the first enable plays nothing and the second plays.
    if (def_.autoPlay) restart();
  } else if (def_.restartOnEnable) {
    restart();
  }
}

void TweenAnimation::onDestroy() {
  // The link to the node is not enough, since the component can be removed while its node lives
  // on, and the tween's callbacks hold `this`.
  kill();
}

}  // namespace engine
