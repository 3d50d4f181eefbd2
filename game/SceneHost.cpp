#include "game/SceneHost.h"
#include "game/profile/PlayerController.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/XConst.h"

namespace tarsel {

SceneHost::SceneHost(engine::Runtime& runtime)
    : runtime_(runtime),
      switcher_(std::make_unique<SceneSwitcher>([this](std::string_view name) { request(name); })) {
  runtime_.scene().setService(switcher_.get());
  runtime_.setFrameEndHook([this] { applyPending(); });
  registerScene(std::string(XConst::SCENE_MAIN_MENU));
  registerScene(std::string(XConst::SCENE_GAMEPLAY));
  registerScene(std::string(XConst::SCENE_SPLASH));
  // The profile's developer resets end by showing the scene again.
  PlayerController::GetInstance().SetSceneReloader([this] {
    if (!current_.empty()) request(current_);
  });
}

SceneHost::~SceneHost() {
  PlayerController::GetInstance().SetSceneReloader(nullptr);
  runtime_.setFrameEndHook(nullptr);
  if (runtime_.scene().service<SceneSwitcher>() == switcher_.get())
    runtime_.scene().setService<SceneSwitcher>(nullptr);
}

void SceneHost::registerScene(std::string name, Setup setup) {
  scenes_[std::move(name)] = std::move(setup);
}

bool SceneHost::isRegistered(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

bool SceneHost::load(std::string_view name, std::string* error) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    if (error) *error = "no scene named \"" + std::string(name) + "\" is registered";
    return false;
  }
  const std::string next(name);
  if (onLeaving_ && !current_.empty()) onLeaving_(current_, next);
  if (!runtime_.loadScene(next, error)) return false;
  if (it->second && !it->second(runtime_, error)) return false;
  current_ = next;
  ++loads_;
  if (onLoaded_) onLoaded_(current_);
  return true;
}

void SceneHost::request(std::string_view name) {
  pending_ = std::string(name);
}

bool SceneHost::applyPending(std::string* error) {
  if (pending_.empty()) return true;
  const std::string name = std::move(pending_);
  pending_.clear();
  std::string reason;
  if (load(name, &reason)) return true;
  engine::Log::error("SceneHost: cannot open scene \"" + name + "\": " + reason);
  if (error) *error = reason;
  return false;
}

}  // namespace tarsel
