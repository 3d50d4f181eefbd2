/*
 * Hangs the biome's scenery under the main camera when the play state is built, then starts and
 * stops its light rays on request. Only instance ids are kept, and each access looks the node up
 * in the scene again, so a deleted node gives nullptr and the ray calls do nothing. The shared
 * state must have its camera and biome folder filled in before this object is built.
 */
#include "game/Scripts/GameController/GameEnvironmentHelper.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/XConst.h"

namespace tarsel {

GameEnvironmentHelper::GameEnvironmentHelper(GameSharedData* shared) : sharedData(shared) {
  engine::Node* mainCamera = shared ? shared->mainCamera : nullptr;
  if (!mainCamera) return;
  scene_ = &mainCamera->scene();
  auto* resources = scene_->service<engine::Resources>();
  const std::string path = shared->currentBiomePath + std::string(XConst::PREFAB_GAME_ENVIRONMENT);
  // Probe first: not every biome has its surroundings authored yet.
  if (!resources || shared->currentBiomePath.empty() || !resources->loadText(path + ".json")) {
    engine::Log::info("GameEnvironmentHelper: no environment at " + path);
    return;
  }
  std::string error;
  engine::Node* environment = resources->instantiate(path, *mainCamera, &error);
  if (!environment) {
    engine::Log::warning("GameEnvironmentHelper: the environment " + path +
                         " could not be made: " + error);
    return;
  }
  environmentId_ = environment->instanceId();
  // Guards the child lookup: an environment without children still shows, only without rays.
  if (environment->childCount() > static_cast<size_t>(GOD_RAY_INDEX))
    godRayId_ = environment->child(GOD_RAY_INDEX)->instanceId();
}

GameEnvironmentHelper::~GameEnvironmentHelper() = default;

engine::Node* GameEnvironmentHelper::Environment() const {
  return scene_ && environmentId_ ? scene_->findById(environmentId_) : nullptr;
}

engine::Node* GameEnvironmentHelper::GodRay() const {
  return scene_ && godRayId_ ? scene_->findById(godRayId_) : nullptr;
}

engine::ParticleSystem* GameEnvironmentHelper::psGodRay() const {
  engine::Node* ray = GodRay();
  return ray ? ray->getComponent<engine::ParticleSystem>() : nullptr;
}

void GameEnvironmentHelper::ShowGodRay() {
  if (engine::ParticleSystem* rays = psGodRay()) rays->play();
}

void GameEnvironmentHelper::HideGodRay() {
  if (engine::ParticleSystem* rays = psGodRay()) rays->stop();
}

}  // namespace tarsel
