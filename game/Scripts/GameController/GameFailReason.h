#pragma once

#include <cstdint>

namespace tarsel {

// Why a level was lost; the failure dialog picks its text by it.
enum class GameFailReason : int32_t {
  NO_MORE_MOVES = 0,
  HIT_EXIT_BUTTON = 1,
  // Nothing produces it; the failure dialog still has a text for it.
  TIME_OVER = 2,
};

}  // namespace tarsel
