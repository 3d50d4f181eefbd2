/*
 * Makes scene copies of stored templates, addressed singly by path or together by folder. The path
 * functions check that the template file exists before instantiating, while the folder route takes
 * its paths from listTemplates and passes chosen indices to instantiateEach. Failure is handled in
 * two ways: generatePrefabMultipleTimes gives all its copies or none, whereas instantiateEach logs
 * a failed copy and goes on, so its result can be shorter than requested.
 */
#include "game/level/PrefabHelper.h"

#include <filesystem>

#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {
namespace {

std::string invalidPath(std::string_view path) {
  return "Invalid Prefab Path <" + std::string(path) + ">";
}

std::string invalidListPath(std::string_view path) {
  return "Invalid Prefab Path : " + std::string(path);
}

}  // namespace

// Looks the service up on each call and logs its absence here, so callers simply return on null
// without a second message.
engine::Resources* PrefabHelper::resourcesOf(engine::Scene& scene) {
  auto* resources = scene.service<engine::Resources>();
  if (!resources)
    VantorUtils::LogError("PrefabHelper: scene \"" + scene.name() +
                          "\" has no engine::Resources service; register one with setService");
  return resources;
}

bool PrefabHelper::templateExists(const engine::Resources& resources, std::string_view path) {
  auto file = resources.root().fileFor(path, ".json");
  // Passing an error_code keeps is_regular_file from throwing on a file system error; such a path
  // then counts as having no template.
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

engine::Node* PrefabHelper::generatePrefab(std::string_view path, engine::Node* parent) {
  if (!parent) {
    VantorUtils::LogError(invalidPath(path) + ": no parent to put the copy under");
    return nullptr;
  }
  engine::Resources* resources = resourcesOf(parent->scene());
  if (!resources) return nullptr;
  engine::Node* copy =
      templateExists(*resources, path) ? resources->instantiate(path, *parent) : nullptr;
  // Covers both a missing file and one that exists but does not build, since copy is null either
  // way.
  if (!copy) VantorUtils::LogError(invalidPath(path));
  return copy;
}

engine::Node* PrefabHelper::generatePrefab(engine::Scene& scene, std::string_view path,
                                           engine::Vec3 position, engine::Quat rotation) {
  engine::Resources* resources = resourcesOf(scene);
  if (!resources) return nullptr;
  engine::Node* copy =
      templateExists(*resources, path) ? resources->instantiate(scene, path) : nullptr;
  if (!copy) {
    VantorUtils::LogError(invalidPath(path));
    return nullptr;
  }
  // Replaces the placement the copy came with, unlike the parent overload, which leaves it alone.
  copy->setPositionAndRotation(position, rotation);
  return copy;
}

std::optional<std::vector<engine::Node*>> PrefabHelper::generatePrefabMultipleTimes(
    engine::Scene& scene, std::string_view path, int count) {
  std::vector<engine::Node*> copies;
  // Decided before the service and the path are looked at, so a count of 0 with a bad path gives
  // an empty list and no error.
  if (count < 1) return copies;
  engine::Resources* resources = resourcesOf(scene);
  if (!resources) return std::nullopt;
  if (!templateExists(*resources, path)) {
    VantorUtils::LogError(invalidListPath(path));
    return std::nullopt;
  }
  // The count is at least 1 here, so the cast cannot wrap a negative number into a huge one.
  copies.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::Node* copy = resources->instantiate(scene, path);
    if (!copy) {
      // The file is there but does not build (the engine said why); every
      // further copy would fail the same way.
      for (engine::Node* made : copies)
        scene.destroyImmediate(made);
      VantorUtils::LogError(invalidListPath(path));
      return std::nullopt;
    }
    copy->setPositionAndRotation(engine::Vec3::zero(), engine::Quat::identity());
    copies.push_back(copy);
  }
  return copies;
}

std::optional<std::vector<engine::Node*>> PrefabHelper::generatePrefabInPath(
    engine::Scene& scene, std::string_view folderPath, int maxEntityCount, bool isRandomized,
    bool isUnique) {
  engine::Resources* resources = resourcesOf(scene);
  if (!resources) return std::nullopt;
  const std::vector<std::string> templates = resources->listTemplates(folderPath);
  if (templates.empty()) {
    VantorUtils::LogError(invalidListPath(folderPath));
    return std::nullopt;
  }
  // Only -1 is special: with 3 templates it becomes 3. Other values pass through, so 5 stays 5,
  // and -2 makes the in-order loop produce nothing.
  const int count = maxEntityCount == -1 ? static_cast<int>(templates.size()) : maxEntityCount;
  // Both helpers return a plain vector, so from here on the optional holds a value even if no copy
  // could be made.
  return isRandomized ? instantiateRandomly(scene, templates, count, isUnique)
                      : instantiateInOrder(scene, templates, count);
}

std::vector<engine::Node*> PrefabHelper::instantiateRandomly(
    engine::Scene& scene, const std::vector<std::string>& templates, int count, bool isUnique) {
  const int n = static_cast<int>(templates.size());
  const std::vector<int> picks = isUnique ? VantorUtils::GetUniqueRandomArray(0, n, count)
                                          : VantorUtils::GetRandomArray(0, n, count);
  return instantiateEach(scene, templates, picks);
}

std::vector<engine::Node*> PrefabHelper::instantiateInOrder(
    engine::Scene& scene, const std::vector<std::string>& templates, int count) {
  std::vector<int> picks;
  // The emptiness test prevents a modulo by zero. With 3 templates and a count of 5 the picks are
  // 0, 1, 2, 0, 1.
  if (!templates.empty()) {
    for (int k = 0; k < count; ++k)
      picks.push_back(k % static_cast<int>(templates.size()));
  }
  return instantiateEach(scene, templates, picks);
}

std::vector<engine::Node*> PrefabHelper::instantiateEach(engine::Scene& scene,
                                                         const std::vector<std::string>& templates,
                                                         const std::vector<int>& picks) {
  std::vector<engine::Node*> copies;
  // With nothing to make the service is not asked for, so a scene without one logs no error in
  // that case.
  engine::Resources* resources = picks.empty() ? nullptr : resourcesOf(scene);
  if (!resources) return copies;
  copies.reserve(picks.size());
  for (int pick : picks) {
    // The index is not checked here: each pick must lie between 0 and templates.size() - 1.
    const std::string& path = templates[static_cast<size_t>(pick)];
    engine::Node* copy = resources->instantiate(scene, path);
    if (!copy) {
      VantorUtils::LogError("PrefabHelper: could not create a copy of \"" + path + "\"; skipped");
      continue;
    }
    copy->setPositionAndRotation(engine::Vec3::zero(), engine::Quat::identity());
    // Holds successes only, so after a skip copies[k] no longer corresponds to picks[k].
    copies.push_back(copy);
  }
  return copies;
}

}  // namespace tarsel
