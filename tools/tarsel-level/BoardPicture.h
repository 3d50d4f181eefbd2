#pragma once

#include <string>

#include "game/level/GameLevel.h"

namespace tarsel {

// The board as text for a terminal: one cell a column, +z up and +x to the
// right, headings as arrows, then a legend.
std::string BoardPicture(const GameLevel& level);

}  // namespace tarsel
