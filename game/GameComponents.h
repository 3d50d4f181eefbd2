#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace tarsel {

// Registers the template readers of the game's own scene components (the
// scene controllers that authored scenes carry).
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel
