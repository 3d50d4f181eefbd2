#pragma once

#include <functional>

namespace engine {
class Node;
class OpacityGroup;
class Scene;
class TweenManager;
}  // namespace engine

namespace tarsel {

// The full-screen layer every scene fades through: it reveals the scene when
// the scene opens and covers it before the scene is left. Subclasses add
// their own moves around the fades.
class BaseEnterExitHelper {
 public:
  using Listener = std::function<void()>;

  // Makes the transition layer (from its template, or a bare layer when the
  // template is missing) under `canvas`, shown at opacity 1.
  explicit BaseEnterExitHelper(engine::Node* canvas);
  virtual ~BaseEnterExitHelper();
  BaseEnterExitHelper(const BaseEnterExitHelper&) = delete;
  BaseEnterExitHelper& operator=(const BaseEnterExitHelper&) = delete;

  // Stops any fade, fades the layer to 0 over fadeOutDurationMultiplier
  // seconds, then calls `enterListener` (or onFinishBaseEnterAnimation).
  virtual void performEnterAnimations(Listener enterListener);
  // Stops any fade, waits exitAnimDelay seconds, fades the layer to 1 over
  // fadeInDurationMultiplier seconds, then calls `exitListener` (or
  // onFinishBaseExitAnimation).
  virtual void performExitAnimations(Listener exitListener);
  virtual void onFinishBaseEnterAnimation() {}
  virtual void onFinishBaseExitAnimation() {}

  // The layer's opacity now; 0 without a layer (or once it was deleted).
  float TransitionAlpha() const;

  engine::Node* canvas = nullptr;
  engine::Node* tTransitionLayer = nullptr;
  engine::OpacityGroup* cgTransitionLayer = nullptr;
  // Seconds before the exit fade starts.
  float exitAnimDelay = 0;
  // Seconds of the fade that reveals the scene.
  float fadeOutDurationMultiplier = 1;
  // Seconds of the fade that covers the scene.
  float fadeInDurationMultiplier = 1;

 protected:
  // The scene's tweens; null without a canvas or when the scene has none.
  engine::TweenManager* Tweens() const;

 private:
  void FadeTo(float alpha, float delay, float duration, Listener done);
  void StopFade();
  // The layer's group while its node exists: the scene may delete the canvas
  // before the owner of this object goes.
  engine::OpacityGroup* LiveGroup() const;

  engine::Scene* scene_ = nullptr;
  int layerId_ = 0;
};

}  // namespace tarsel
