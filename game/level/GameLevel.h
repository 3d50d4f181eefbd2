#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level/BiomeTypeEnum.h"
#include "game/level/MapEntity.h"

namespace tarsel {

// One level as its file gives it. Entries are held by pointer: the board and
// the play state keep pointers to them and change them in place.
class GameLevel {
 public:
  // Largest board side a level file may ask for, in cells; the biggest
  // shipped boards are far smaller, so anything above is a broken file.
  static constexpr int32_t MAX_MAP_SIZE = 64;
  // The part of levelShortName before the number ("lvl_").
  static constexpr size_t SHORT_NAME_PREFIX_LENGTH = 4;

  BiomeTypeEnum biomeType = BiomeTypeEnum::DEFAULT;
  std::string levelCreatorName;
  std::string levelName;
  // "lvl_" followed by the level number counted from 1.
  std::string levelShortName;
  // Side of the square board in cells.
  int32_t mapSize = 0;
  int32_t moveCount = 0;
  std::vector<std::unique_ptr<MapEntity>> mapItemList;
  // Read and written but without effect: the failure dialog always offers
  // XConst::LVL_FAIL_EXTRA_MOVES.
  int32_t extraMoveCount = 0;

  int32_t GetMapSize() const { return mapSize; }
  // The number after the short name's prefix ("lvl_19" gives 19); -1, with a
  // log line, when the tail is not a plain decimal number.
  int32_t GetLevelIndex() const;
  // Biome folder for the template paths, ending in '/'.
  std::string GetBiomePath() const;
  // Folder chosen by level number: forest below 100, desert below 200,
  // winter below 300, forest again from 300.
  std::string GetLevelIndexRelatedBiome() const;
};

}  // namespace tarsel
