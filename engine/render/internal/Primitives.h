#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

// The built-in low-poly shapes, unit-sized and centred at the origin; node
// scale sizes them. docs/rendering.md lists each shape's extent.
class Primitives {
 public:
  static const std::vector<std::string>& names();
  // nullopt for a name that is not a primitive.
  static std::optional<MeshData> build(std::string_view name);
};

}  // namespace engine
