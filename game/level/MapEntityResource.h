#pragma once

#include <cstdint>

namespace tarsel {

class ResourceIndicator;

// One kind of light (ids 0-4) or water (ids 10-19). Two resources with the
// same id are the same kind.
class MapEntityResource {
 public:
  static constexpr int32_t TYPE_LIGHT = 0;
  static constexpr int32_t TYPE_WATER = 1;

  int32_t id = 0;
  // Set on requirement entries; a source's own resource may leave it 0 (its
  // entity type tells light from water).
  int32_t resourceType = TYPE_LIGHT;
  // Filled while playing with the indicator of this id; never stored in files.
  ResourceIndicator* resourceIndicator = nullptr;

  static MapEntityResource CreateInstance() { return {}; }
  static MapEntityResource CreateInstance(int32_t id) { return CreateInstance(id, nullptr); }
  static MapEntityResource CreateInstance(int32_t id, ResourceIndicator* indicator);

  bool operator==(const MapEntityResource&) const = default;
};

}  // namespace tarsel
