#pragma once

#include <memory>
#include <vector>

#include "game/level/GameLevel.h"

namespace tarsel {

// Several levels in one document ({"gameLevelList": [...]}); the game itself
// loads one file per level.
class GameLevelResponse {
 public:
  std::vector<std::unique_ptr<GameLevel>> gameLevelList;
};

}  // namespace tarsel
