#pragma once

// Loading the shipped content the way the game does: the engine's readers,
// plus stand-ins for the component types whose readers have not landed yet.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/resources/MemberReader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "game/effects/EffectComponents.h"

namespace tarsel::content {

inline std::filesystem::path resourceDir() {
  return TARSEL_RESOURCE_DIR;
}

// A stand-in accepts exactly the members the real reader is meant to take, so
// a misspelt member fails now and not when the real reader arrives. It adds
// nothing to the node. A type someone registered already keeps its reader.
inline void addStandIn(engine::ComponentRegistry& registry, const std::string& type,
                       std::function<void(engine::MemberReader&)> members,
                       std::function<void(engine::Node&)> onAdd = {}) {
  if (registry.find(type)) return;
  registry.add(
      type, [members, onAdd](engine::Node& node, const nlohmann::json& json, std::string& error) {
        engine::MemberReader r = engine::MemberReader::component(json);
        if (members) members(r);
        r.rejectUnknown();
        if (!r.ok()) {
          error = r.error();
          return false;
        }
        if (onAdd) onAdd(node);
        return true;
      });
}

// `onGameController` sees every node that gets the game's controller.
inline void registerContentReaders(engine::ComponentRegistry& registry,
                                   std::function<void(engine::Node&)> onGameController = {}) {
  engine::registerEngineComponents(registry);
  addStandIn(registry, "BoxCollider", [](engine::MemberReader& r) {
    engine::Vec3 center, size;
    bool trigger = false;
    r.read("center", center).read("size", size).read("isTrigger", trigger);
  });
  addStandIn(registry, "SphereCollider", [](engine::MemberReader& r) {
    engine::Vec3 center;
    float radius = 0;
    bool trigger = false;
    r.read("center", center).read("radius", radius).read("isTrigger", trigger);
  });
  addStandIn(registry, "RigidBody", [](engine::MemberReader& r) {
    bool gravity = true, kinematic = false;
    float mass = 1, drag = 0;
    r.read("useGravity", gravity)
        .read("isKinematic", kinematic)
        .read("mass", mass)
        .read("drag", drag);
  });
  addStandIn(registry, "Selectable", {});
  addStandIn(registry, "LevelItemScript", {});
  addStandIn(registry, "GameController", {}, std::move(onGameController));
  addStandIn(registry, "ObjInfoScript", {});
  // The decorations' own readers: they only make their components.
  tarsel::registerEffectComponents(registry);
}

// Resource paths of every template file under `folder` (recursively), sorted.
inline std::vector<std::string> templatesUnder(const std::string& folder) {
  std::vector<std::string> out;
  const std::filesystem::path root = resourceDir();
  if (!std::filesystem::exists(root / folder)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string rel = std::filesystem::relative(e.path(), root).generic_string();
    out.push_back(rel.substr(0, rel.size() - 5));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tarsel::content
