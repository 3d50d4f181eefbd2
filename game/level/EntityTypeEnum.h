#pragma once

#include <cstdint>

namespace tarsel {

// What stands on a board cell. Files may carry values outside this list; they
// are kept as they are and built from the "unknown" template.
enum class EntityTypeEnum : int32_t {
  NONE = 0,
  GAP = 1,
  GAP_STAR = 2,
  PLANT = 10,
  LENS = 20,  // light source
  MIRROR = 21,
  PRISM = 22,
  OBSIDIAN_HALF = 29,
  OBSIDIAN = 30,
  STONE = 31,
  WOOD = 32,
  WATER_SOURCE = 40,
  WATER_PUDDLE = 41,
  WATER_FALL = 42,
  ICE = 50,
  FIRE = 51,
  STAR = 100,
};

}  // namespace tarsel
