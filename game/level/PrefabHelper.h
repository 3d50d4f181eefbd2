#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {
class Node;
class Resources;
class Scene;
}  // namespace engine

namespace tarsel {

// Scene objects from stored templates addressed by resource path. Templates
// come from the scene's engine::Resources service. A path that does not load
// is reported through the kit's error log and gives nothing.
class PrefabHelper {
 public:
  // A copy under `parent`, keeping the template's own local placement.
  static engine::Node* generatePrefab(std::string_view path, engine::Node* parent);
  // A copy without parent at a world position and rotation.
  static engine::Node* generatePrefab(engine::Scene& scene, std::string_view path,
                                      engine::Vec3 position, engine::Quat rotation);
  // `count` copies without parent at the origin, unrotated. Empty for a
  // count below one; nothing when the template does not load.
  static std::optional<std::vector<engine::Node*>> generatePrefabMultipleTimes(
      engine::Scene& scene, std::string_view path, int count);
  // Copies of the templates stored directly in `folderPath`, without parent at
  // the origin; nothing when the folder holds none. A `maxEntityCount` of -1
  // means one copy per template.
  static std::optional<std::vector<engine::Node*>> generatePrefabInPath(engine::Scene& scene,
                                                                        std::string_view folderPath,
                                                                        int maxEntityCount,
                                                                        bool isRandomized,
                                                                        bool isUnique);
  // `count` copies of templates picked at random: all different when
  // `isUnique` (an error and no copy if there are too few templates), else
  // independently with repetition.
  static std::vector<engine::Node*> instantiateRandomly(engine::Scene& scene,
                                                        const std::vector<std::string>& templates,
                                                        int count, bool isUnique);
  // Copy k is of template k mod the number of templates.
  static std::vector<engine::Node*> instantiateInOrder(engine::Scene& scene,
                                                       const std::vector<std::string>& templates,
                                                       int count);

 private:
  static engine::Resources* resourcesOf(engine::Scene& scene);
  // Whether `path` names a template file; asked before instantiating so a
  // missing template is reported once, in the kit's words, rather than also
  // by the engine.
  static bool templateExists(const engine::Resources& resources, std::string_view path);
  static std::vector<engine::Node*> instantiateEach(engine::Scene& scene,
                                                    const std::vector<std::string>& templates,
                                                    const std::vector<int>& picks);
};

}  // namespace tarsel
