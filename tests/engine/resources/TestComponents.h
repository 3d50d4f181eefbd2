#pragma once

#include <stdexcept>
#include <string>

#include "engine/math/Color.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"

namespace engine::testing {

// Stand-ins for the game's component types: a colour (what biome variants
// change) and a probe that notes how much of the copy existed when enabled.
struct Tint : Component {
  std::string id;
  Color color;
  float intensity = 1;
};

struct Probe : Component {
  int enables = 0;
  size_t childrenAtEnable = 0;
  void onEnable() override {
    ++enables;
    childrenAtEnable = node()->childCount();
  }
};

// A tint's members, read before any node exists.
struct TintValues {
  std::string id;
  Color color;
  float intensity = 1;
};

inline bool readTint(const nlohmann::json& members, TintValues& t, std::string& error) {
  MemberReader r = MemberReader::component(members);
  r.read("id", t.id).need("color", t.color).read("intensity", t.intensity).rejectUnknown();
  if (!r.ok()) error = r.error();
  return r.ok();
}

inline void addTint(Node& node, const TintValues& t) {
  auto* added = node.addComponent<Tint>();
  added->id = t.id;
  added->color = t.color;
  added->intensity = t.intensity;
}

// `tintFactory`: Tint is registered in the checked-once form, counting how
// often its members are read in `tintReads`.
inline void registerTestComponents(ComponentRegistry& registry, bool tintFactory = false,
                                   int* tintReads = nullptr) {
  if (tintFactory) {
    registry.addFactory("Tint", [tintReads](const nlohmann::json& members,
                                            ComponentRegistry::Apply& apply, std::string& error) {
      if (tintReads) ++*tintReads;
      TintValues t;
      if (!readTint(members, t, error)) return false;
      apply = [t](Node& node, std::string&) {
        addTint(node, t);
        return true;
      };
      return true;
    });
  } else {
    registry.add("Tint", [](Node& node, const nlohmann::json& members, std::string& error) {
      TintValues t;
      if (!readTint(members, t, error)) return false;
      addTint(node, t);
      return true;
    });
  }
  registry.add("Probe", [](Node& node, const nlohmann::json&, std::string&) {
    node.addComponent<Probe>();
    return true;
  });
  registry.add("Thrower", [](Node&, const nlohmann::json&, std::string&) -> bool {
    throw std::runtime_error("boom");
  });
}

}  // namespace engine::testing
