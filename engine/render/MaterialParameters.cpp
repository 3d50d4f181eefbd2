/*
 * Finds or adds the parameter component of a node and reads its values through one lookup shared
 * by the three maps.
 */
#include "engine/render/MaterialParameters.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

template <class Map>
auto lookUp(const Map& map, std::string_view name) -> std::optional<typename Map::mapped_type> {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string.
  const auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

MaterialParameters* MaterialParameters::Of(Node& node) {
  // Returning the existing component keeps the values written to it earlier.
  if (auto* existing = node.getComponent<MaterialParameters>()) return existing;
  return node.addComponent<MaterialParameters>();
}

std::optional<Color> MaterialParameters::GetColor(std::string_view name) const {
  return lookUp(colors_, name);
}

std::optional<float> MaterialParameters::GetFloat(std::string_view name) const {
  return lookUp(floats_, name);
}

std::optional<int32_t> MaterialParameters::GetInt(std::string_view name) const {
  return lookUp(ints_, name);
}

}  // namespace engine
