#pragma once

#include <string>

namespace tarsel {

// What differs between a plant and a star for their shared behaviour.
class PlantConfigs {
 public:
  // Name of the entity's descendant that holds the visible model.
  std::string entityChildName;
};

}  // namespace tarsel
