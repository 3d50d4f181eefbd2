/*
 * Moves pooled objects between an idle list and a handed-out list, holding plain pointers and
 * comparing them by address. Spawning goes through spawnEntityAt, which appends to the handed-out
 * list, so its front is the object handed out longest ago; deactivateEntity is the way back. The
 * constructors fill the idle list and then call initialize, which switches those objects off.
 */
#include "game/level/EntityPoolHelper.h"

#include <algorithm>
#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {
namespace {

void poolLog(const std::string& message) {
  if (EntityPoolHelper::SHOULD_LOG) VantorUtils::Log("EntityPoolHelper: " + message);
}

// Removes `entity` from `list`; false when it was not there.
bool removeFrom(std::vector<engine::Node*>& list, engine::Node* entity) {
  auto it = std::find(list.begin(), list.end(), entity);
  if (it == list.end()) return false;
  // Keeps the order of the rest, which the handed-out list needs: its front must stay the oldest.
  list.erase(it);
  return true;
}

}  // namespace

EntityPoolHelper::EntityPoolHelper(std::vector<engine::Node*> pIdleEntityPool)
    : idleEntityPool_(std::move(pIdleEntityPool)) {
  // initialize calls setActive on each pointer, so nulls have to be gone first.
  std::erase(idleEntityPool_, nullptr);
  initialize();
}

EntityPoolHelper::EntityPoolHelper(engine::Scene& scene, std::string_view path,
                                   int maxEntityCount) {
  if (auto copies = PrefabHelper::generatePrefabMultipleTimes(scene, path, maxEntityCount))
    idleEntityPool_ = std::move(*copies);
  initialize();
}

void EntityPoolHelper::initialize() {
  entitiesOnScene_.clear();
  for (engine::Node* entity : idleEntityPool_)
    entity->setActive(false);
  poolLog("ready with " + std::to_string(idleEntityPool_.size()) + " idle objects");
}

engine::Node* EntityPoolHelper::spawnEntityRandomly(engine::Vec3 position, engine::Vec3 forward,
                                                    bool forceSpawn) {
  if (idleEntityPool_.empty()) {
    if (!forceSpawn || entitiesOnScene_.empty()) {
      poolLog("no idle object left");
      return nullptr;
    }
    engine::Node* oldest = entitiesOnScene_.front();
    entitiesOnScene_.erase(entitiesOnScene_.begin());
    // Becomes the only idle object, so the draw below can pick no other.
    idleEntityPool_.push_back(oldest);
    poolLog("reusing the oldest handed-out object \"" + oldest->name() + "\"");
  }
  engine::Node* entity = idleEntityPool_[static_cast<size_t>(
      VantorUtils::getRandomInt(static_cast<int>(idleEntityPool_.size())))];
  spawnEntityAt(entity, position, forward);
  return entity;
}

void EntityPoolHelper::spawnEntityAt(engine::Node* entity, engine::Vec3 position,
                                     engine::Vec3 forward) {
  if (!entity) {
    VantorUtils::LogError("EntityPoolHelper: spawnEntityAt without an object");
    return;
  }
  // With the flag off this switches the object off instead of leaving its state alone.
  entity->setActive(shouldActivateDuringSpawn);
  entity->setPositionAndRotation(position, engine::Quat::lookRotation(forward));
  removeFrom(idleEntityPool_, entity);
  // Kept at most once, so a double spawn does not hand the object out twice.
  removeFrom(entitiesOnScene_, entity);
  // Goes to the back, so a repeated spawn makes it the newest: with A, B handed out, spawning A
  // again gives B, A.
  entitiesOnScene_.push_back(entity);
}

void EntityPoolHelper::deactivateEntity(engine::Node* entity) {
  if (!entity) return;
  if (!removeFrom(entitiesOnScene_, entity))
    poolLog("taking back \"" + entity->name() + "\", which was not handed out");
  // A second return of the same object must not add it twice, or two spawns could hand it out at
  // the same time.
  if (std::find(idleEntityPool_.begin(), idleEntityPool_.end(), entity) == idleEntityPool_.end())
    idleEntityPool_.push_back(entity);
  entity->setActive(false);
}

}  // namespace tarsel
