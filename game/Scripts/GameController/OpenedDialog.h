#pragma once

#include <cstdint>

#include "game/Scripts/GameController/GameFailReason.h"

namespace tarsel {

// A result dialog the gameplay controller opened, with the figures it was
// given: what the headless player reports and what tests check.
struct OpenedDialog {
  enum class Kind { LevelSuccess, LevelFailed };

  Kind kind = Kind::LevelFailed;
  // Success only.
  int32_t totalFruits = 0;
  int32_t collectedFruits = 0;
  int32_t totalStars = 0;
  int32_t collectedStars = 0;
  // Failure only.
  GameFailReason failReason = GameFailReason::NO_MORE_MOVES;

  bool operator==(const OpenedDialog&) const = default;
};

}  // namespace tarsel
