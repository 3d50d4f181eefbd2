#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Registers the template readers of the interface's components: "Canvas",
// "UiRect", "UiSafeArea", "Text", "Image", "Button", "OpacityGroup",
// "Dropdown", "PointerRelay". Their members are listed in docs/ui.md.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
