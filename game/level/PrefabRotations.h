#pragma once

#include <cstdint>

namespace tarsel {

// Heading steps of 45 degrees about the vertical axis; positive steps turn
// the forward direction (+z) towards +x.
enum class PrefabRotations : int32_t {
  A0 = 0,
  A45 = 1,
  A90 = 2,
  A135 = 3,
  A180 = 4,
  A225 = 5,
  A270 = 6,
  A315 = 7,
};

}  // namespace tarsel
