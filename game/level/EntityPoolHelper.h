#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

// A fixed set of pre-made scene objects (fruit, water pieces) handed out and
// taken back, so nothing is created or destroyed while playing. Every object
// sits in exactly one of the two lists. The pool does not own the objects:
// they live under their user's parent and die with the scene, so a pool must
// not outlive the board it serves.
class EntityPoolHelper {
 public:
  // Allows the pool's diagnostic lines in the kit log.
  static inline bool SHOULD_LOG = false;

  // Takes a ready list of objects.
  explicit EntityPoolHelper(std::vector<engine::Node*> pIdleEntityPool);
  // `maxEntityCount` copies of the template at `path`, made at the origin;
  // an empty pool when the template does not load.
  EntityPoolHelper(engine::Scene& scene, std::string_view path, int maxEntityCount);

  // Empties the handed-out list and deactivates every idle object.
  void initialize();

  // A random idle object placed by spawnEntityAt. With no idle object left:
  // nullptr, or with `forceSpawn` the oldest handed-out object is reused.
  engine::Node* spawnEntityRandomly(engine::Vec3 position, engine::Vec3 forward, bool forceSpawn);
  // Activates the object (if shouldActivateDuringSpawn), points its forward
  // axis along `forward`, moves it to the world `position` and marks it
  // handed out.
  void spawnEntityAt(engine::Node* entity, engine::Vec3 position, engine::Vec3 forward);
  // Takes the object back and deactivates it.
  void deactivateEntity(engine::Node* entity);

  // Water pools switch this off and activate their pieces themselves.
  bool shouldActivateDuringSpawn = true;

  const std::vector<engine::Node*>& idleEntityPool() const { return idleEntityPool_; }
  // Oldest first.
  const std::vector<engine::Node*>& entitiesOnScene() const { return entitiesOnScene_; }

 private:
  std::vector<engine::Node*> idleEntityPool_;
  std::vector<engine::Node*> entitiesOnScene_;
};

}  // namespace tarsel
