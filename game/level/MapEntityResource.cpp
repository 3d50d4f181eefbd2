/*
 * Fills in id and indicator; resourceType stays TYPE_LIGHT, even for a water id.
 */
#include "game/level/MapEntityResource.h"

namespace tarsel {

MapEntityResource MapEntityResource::CreateInstance(int32_t id, ResourceIndicator* indicator) {
  MapEntityResource resource;
  resource.id = id;
  resource.resourceIndicator = indicator;
  return resource;
}

}  // namespace tarsel
