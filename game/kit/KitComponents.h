#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace tarsel {

// Registers the template readers of the kit's scene components:
// "UiTouchHelper", "SizeModifier", "FPSDisplay", "PostprocessingBlur"
// (members in docs/ui.md).
void registerKitComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel
