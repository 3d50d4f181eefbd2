#pragma once

#include <cstdint>

namespace tarsel {

// The art set of a level. DEFAULT and the four themes past EMPTYNESS have no
// folder of their own: they take the folder chosen by level number.
enum class BiomeTypeEnum : int32_t {
  DEFAULT = 0,
  FOREST = 1,
  DESERT = 2,
  WINTER = 3,
  SUMMER = 4,
  AUTUMN = 5,
  LAKE = 6,
  OCEAN = 7,
  ISLAND = 8,
  LAVA = 9,
  SKY = 10,
  SPACE = 11,
  EMPTYNESS = 12,
  GREEK = 13,
  EGYPT = 14,
  MAYAN = 15,
  AZTEC = 16,
};

}  // namespace tarsel
