#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Easing.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenManager;

enum class TweenAnimationType {
  Move,         // world position
  LocalMove,    // local position
  LocalHeight,  // local y (fromValue/toValue)
  Scale,        // local scale
  Rotate,       // world rotation, Euler degrees
  LocalRotate,  // local rotation, Euler degrees
  // Opacity (fromValue/toValue), written through the value binding that the
  // component owning the opacity installs (bindValue).
  Fade,
};

// "Move", "LocalMove", "LocalHeight", "Scale", "Rotate", "LocalRotate",
// "Fade"; case is ignored. nullopt for anything else.
std::optional<TweenAnimationType> tweenAnimationTypeFromName(std::string_view name);

// A designer's tween as a template carries it; every member has its default.
struct TweenAnimationDef {
  std::string id;  // how code finds it (TweenAnimation::find)
  TweenAnimationType type = TweenAnimationType::Move;
  // Without a from-value the tween starts from the value the node has when it starts.
  bool hasFrom = false;
  Vec3 from{}, to{};                 // positions, scale, Euler degrees
  float fromValue = 0, toValue = 0;  // LocalHeight and Fade
  // `to` is added to the start value; a relative rotation adds Euler angles,
  // so it may turn past 180 degrees.
  bool relative = false;
  float duration = 1;  // seconds
  Ease ease = Ease::Linear;
  float delay = 0;  // seconds
  int loops = 1;    // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;  // play when the component is first enabled
  // Kept after completion by default so code can restart it or play it backwards.
  bool autoKill = false;
  bool restartOnEnable = false;  // replay on every later enable (pooled objects)
  bool unscaledTime = false;
};

// A designer-made tween on a node. It builds its tween through the scene's
// TweenManager the first time it plays and keeps it for replays; the tween
// ends with the node or the component. Give the definition when adding the
// component: node.addComponent<TweenAnimation>(def) (an auto-play tween
// starts as soon as the component is enabled).
class TweenAnimation : public Component {
 public:
  explicit TweenAnimation(TweenAnimationDef def) : def_(std::move(def)) {}

  const TweenAnimationDef& def() const { return def_; }
  const std::string& id() const { return def_.id; }
  // The first TweenAnimation on `node` with that id, or nullptr.
  static TweenAnimation* find(const Node& node, std::string_view id);

  // From the start (delay included), building the tween if needed.
  void restart();
  // Plays on towards the end (from the start the first time).
  void playForward();
  // Plays back towards the start from where it is.
  void playBackwards();
  void pause();
  // To the start value, paused.
  void rewind();
  // To the end value, running the completion.
  void complete();
  // Drops the tween where it is; the next play builds it again from def().
  void kill();
  bool isPlaying() const { return tween_.isPlaying(); }
  bool isComplete() const { return tween_.isComplete(); }
  TweenHandle handle() const { return tween_; }

  // How a Fade reads and writes its value; installed by the component that
  // owns the value. Until then a Fade runs without visible effect.
  void bindValue(std::function<float()> get, std::function<void(float)> set);

  // Called when the tween starts (once per build) and each time it completes.
  void setOnStart(std::function<void()> callback) { onStart_ = std::move(callback); }
  void setOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  TweenManager* manager() const;
  bool ensureBuilt();
  TweenHandle build(TweenManager& tweens);

  TweenAnimationDef def_;
  TweenHandle tween_;
  bool everEnabled_ = false;
  std::function<float()> get_;
  std::function<void(float)> set_;
  std::function<void()> onStart_, onComplete_;
};

}  // namespace engine
