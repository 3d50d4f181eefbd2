#include "engine/app/Runtime.h"

#include "engine/app/EngineComponents.h"
#include "engine/audio/NullBackend.h"
#include "engine/scene/Camera.h"

#ifndef TARSEL_DEFAULT_RESOURCE_DIR
#define TARSEL_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace engine {
namespace {

ResourceRoot rootFor(const Runtime::Options& options) {
  if (!options.resourceRoot.empty()) return ResourceRoot(options.resourceRoot);
  return Runtime::defaultResourceRoot();
}

}  // namespace

ResourceRoot Runtime::defaultResourceRoot() {
  return ResourceRoot::fromEnvironment(TARSEL_DEFAULT_RESOURCE_DIR);
}

Runtime::Runtime(Options options)
    : resources_(rootFor(options)),
      audio_(std::make_unique<AudioSystem>(
          options.deviceAudio ? makeAudioBackend() : std::make_unique<NullBackend>(),
          ClipCache::fromEnvironment(resources_.root().folder()), clock_)),
      scene_("Scene"),
      tweens_(std::make_unique<TweenManager>(scene_)),
      selection_(std::make_unique<SelectionSystem>(scene_)),
      ui_(std::make_unique<UiSystem>(scene_)),
      loop_(clock_, *this) {
  registerEngineComponents(resources_.components());
  scene_.setService(&clock_);
  scene_.setService(&scheduler_);
  scene_.setService(&resources_);
  scene_.setService(&physics_);
  scene_.setService(tweens_.get());
  scene_.setService(&touch_);
  scene_.setService(selection_.get());
  scene_.setService(audio_.get());
  // The interface sees fingers first, so a tap on a button never selects
  // the board object behind it.
  ui_->attach(touch_);
  // The selection system gets its node from a physics ray cast of at most 1000 units; a miss gives
  // null.
  selection_->setPicker([this](const Ray& ray) -> Node* {
    auto hit = physics_.raycast(ray, 1000.0f);
    return hit ? hit->node : nullptr;
  });
}

Runtime::~Runtime() {
  selection_->stopListening();
  ui_->detach();
  // Nodes first, while every service they talk to on the way out still exists.
  scene_.clear();
}

bool Runtime::loadScene(std::string_view name, std::string* error) {
  // Listening, scheduled calls and tweens belong to the outgoing scene, so they end before its
  // nodes are replaced.
  selection_->stopListening();
  scheduler_.clear();
  tweens_->killAll();
  if (!resources_.loadScene(scene_, name, error)) return false;
  Node* named = scene_.find("MainCamera");
  Camera* camera = named ? named->getComponent<Camera>() : nullptr;
  if (!camera) {
    // Without a usable MainCamera, the first root with a camera in its subtree supplies one.
    for (Node* root : scene_.roots()) {
      if ((camera = root->getComponentInChildren<Camera>(true))) break;
    }
  }
  setMainCamera(camera);
  return true;
}

Camera* Runtime::mainCamera() const {
  // Looking the node up by id each time gives null once the camera's node is gone, where a stored
  // pointer would dangle.
  Node* node = scene_.findById(mainCameraId_);
  return node ? node->getComponent<Camera>() : nullptr;
}

void Runtime::setMainCamera(Camera* camera) {
  selection_->stopListening();
  mainCameraId_ = camera ? camera->node()->instanceId() : 0;
  if (camera) selection_->listen(touch_, *camera);
}

void Runtime::deliverInput() {
  touch_.deliver(clock_.unscaledDeltaTime());
}

void Runtime::fixedObjects() {
  // Pending starts run ahead of the step, here and in updateObjects, so a component created in
  // between is started before it is stepped or updated.
  scene_.startPending();
  scene_.fixedUpdate();
}

void Runtime::fixedPhysics() {
  physics_.step(Clock::kFixedDeltaTime);
}

void Runtime::updateObjects() {
  scene_.startPending();
  scene_.update();
}

void Runtime::runScheduled(float dt) {
  scheduler_.advance(dt);
}

void Runtime::advanceTweens(float dt, float unscaledDt) {
  tweens_->advance(dt, unscaledDt);
}

void Runtime::lateUpdateObjects() {
  scene_.lateUpdate();
  audio_->update();
}

void Runtime::flushDestroys() {
  scene_.flushDestroys();
}

void Runtime::draw() {
  ui_->update();
  if (draw_) draw_();
}

}  // namespace engine
