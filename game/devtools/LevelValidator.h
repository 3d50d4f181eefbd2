#pragma once

#include <string>
#include <vector>

#include "game/level/GameLevel.h"

namespace tarsel {

// The rules a level must keep for the game to build and finish it. Errors
// break the level (it cannot be built, won or scored); warnings are what the
// game copes with but a designer rarely means. Every line names the entry
// ("mapItemList[3] (STAR at 2,1)") or the member it is about.
class LevelValidator {
 public:
  struct Result {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
  };

  static Result Check(const GameLevel& level);
};

}  // namespace tarsel
