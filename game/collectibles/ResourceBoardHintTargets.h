#pragma once

#include <vector>

#include "game/level/MapEntityResource.h"

namespace tarsel {

class GameSharedData;
class ResourceBoardController;

// A plant or star as the hint sees it.
struct ResourceBoardHintTarget {
  // Where the hint line ends.
  const ResourceBoardController* board = nullptr;
  const std::vector<MapEntityResource>* requirementList = nullptr;
  bool isStar = false;
  // A finished star is no target; a complete plant still is.
  bool isFinished = false;
};

// Lists the level's plants and stars for the hint lines: the plants in the
// play state's order, then the stars. The scene service the boards ask
// (scene.setService<ResourceBoardHintTargets>); without one a hint draws no
// line.
class ResourceBoardHintTargets {
 public:
  virtual ~ResourceBoardHintTargets() = default;
  virtual std::vector<ResourceBoardHintTarget> HintTargets(
      const GameSharedData& sharedData) const = 0;
};

}  // namespace tarsel
