#pragma once

#include "engine/render/MaterialParameters.h"

namespace tarsel {

// Game code names the engine's material parameters as it always has.
using MaterialParameters = engine::MaterialParameters;

}  // namespace tarsel
