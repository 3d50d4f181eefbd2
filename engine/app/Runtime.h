#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/input/SelectionSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Camera;

// Everything one running game needs: the scene and its services, wired into
// the frame loop in the engine's fixed order. The windowed app and the
// headless host both drive a Runtime; only where the frame time comes from
// and whether anything is drawn differ.
//
// Services are reachable from any component through its scene:
// scene().service<Clock>(), <Scheduler>, <TweenManager>, <PhysicsWorld>,
// <TouchInput>, <SelectionSystem>, <Resources>, <UiSystem>, <AudioSystem>.
class Runtime : public FrameStages {
 public:
  struct Options {
    // Content root; empty: TARSEL_RESOURCE_DIR, else the source tree's resources/.
    std::filesystem::path resourceRoot;
    // Sound through the device (OpenAL); headless runs keep the null
    // backend, which plays on the game clock without a sound card.
    bool deviceAudio = false;
  };

  explicit Runtime(Options options);
  // The content folder a runtime uses when its options name none.
  static ResourceRoot defaultResourceRoot();
  Runtime() : Runtime(Options{}) {}
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Scene& scene() { return scene_; }
  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return physics_; }
  TouchInput& touch() { return touch_; }
  SelectionSystem& selection() { return *selection_; }
  Resources& resources() { return resources_; }
  UiSystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }

  // One frame after `realSeconds`; returns the fixed steps it ran.
  int frame(float realSeconds) {
    const int steps = loop_.runFrame(realSeconds);
    if (frameEnd_) frameEnd_();
    return steps;
  }
  // Runs after every frame, once nothing of the frame is on the stack: the
  // place to swap the scene a button asked for.
  using FrameEndHook = std::function<void()>;
  void setFrameEndHook(FrameEndHook hook) { frameEnd_ = std::move(hook); }

  // Replaces the scene's content with "scenes/<name>.json", then points tap
  // selection at the camera named "MainCamera" (or the first camera found).
  bool loadScene(std::string_view name, std::string* error = nullptr);
  // The camera taps are picked through; nullptr when the scene has none.
  Camera* mainCamera() const;
  void setMainCamera(Camera* camera);

  // Something to draw each frame (the windowed app's renderer); optional.
  using DrawHook = std::function<void()>;
  void setDrawHook(DrawHook hook) { draw_ = std::move(hook); }

 protected:
  void deliverInput() override;
  void fixedObjects() override;
  void fixedPhysics() override;
  void updateObjects() override;
  void runScheduled(float dt) override;
  void advanceTweens(float dt, float unscaledDt) override;
  void lateUpdateObjects() override;
  void flushDestroys() override;
  void draw() override;

 private:
  // Declaration order is destruction order in reverse: the services that
  // components call while being destroyed outlive the scene.
  Clock clock_;
  Scheduler scheduler_;
  Resources resources_;
  PhysicsWorld physics_;
  std::unique_ptr<AudioSystem> audio_;
  Scene scene_;
  std::unique_ptr<TweenManager> tweens_;
  TouchInput touch_;
  std::unique_ptr<SelectionSystem> selection_;
  std::unique_ptr<UiSystem> ui_;
  FrameLoop loop_;
  int mainCameraId_ = 0;
  DrawHook draw_;
  FrameEndHook frameEnd_;
};

}  // namespace engine
