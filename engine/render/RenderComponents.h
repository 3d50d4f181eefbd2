#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Registers the template readers of the render components: "MeshRenderer",
// "LineRenderer", "ParticleSystem" and "Environment". Their members are
// listed in docs/rendering.md.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
