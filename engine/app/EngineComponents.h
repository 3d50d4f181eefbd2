#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Registers the template readers of every engine component type: the type
// name in a template is the class name ("BoxCollider", "Image", ...). The
// members each reader takes are listed in docs/templates.md.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
