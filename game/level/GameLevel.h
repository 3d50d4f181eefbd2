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
  // What a level file may ask for. The shipped levels stay far below each
  // (7 cells a side, 18 entries, one entry a cell, 4 fruit, 13 moves, 4 KB);
  // past them a file is broken or hostile, and the reader refuses it rather
  // than build a board that takes minutes or gigabytes. docs/content.md
  // lists them for level designers.
  // Board side, in cells.
  static constexpr int32_t MAX_MAP_SIZE = 16;
  // Entries in mapItemList.
  static constexpr size_t MAX_ENTRIES = 256;
  // Entries naming the same cell.
  static constexpr int MAX_ENTRIES_PER_CELL = 4;
  // Fruit of one plant: the text grid gives a lone plant 20.
  static constexpr int32_t MAX_FRUIT_COUNT = 20;
  // Resources one plant or star asks for.
  static constexpr size_t MAX_REQUIREMENTS = 16;
  // moveCount; the game adds bonus and bought moves to it.
  static constexpr int32_t MAX_MOVE_COUNT = 999;
  // An entry's x and z lie at most one largest board side off the board.
  static constexpr int32_t MIN_CELL = -MAX_MAP_SIZE;
  static constexpr int32_t MAX_CELL = 2 * MAX_MAP_SIZE - 1;
  // A resource's id: light kinds are 0..4 and water kinds 10..19; other ids
  // have no indicator, and these bounds keep arithmetic on them in range.
  static constexpr int32_t MIN_RESOURCE_ID = -1000;
  static constexpr int32_t MAX_RESOURCE_ID = 1000;
  // Bytes of a level file.
  static constexpr size_t MAX_FILE_BYTES = 256 * 1024;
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
