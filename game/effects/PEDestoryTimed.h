#pragma once

#include "engine/scene/Component.h"

namespace tarsel {

// Marks a particle effect in older templates; it does nothing (the effects
// that end destroy themselves elsewhere).
class PEDestoryTimed : public engine::Component {};

}  // namespace tarsel
