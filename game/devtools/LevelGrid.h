#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/devtools/MapBuilderDorrickParser.h"
#include "game/level/BiomeTypeEnum.h"
#include "game/level/GameLevel.h"

namespace tarsel {

// Whole levels to and from the text grid. The grid holds the board only;
// what it cannot hold (names, moves, biome, fruit counts other than the
// grid's own) comes from these options.
class LevelGrid {
 public:
  struct Options {
    std::string levelName;
    std::string levelShortName;
    std::string levelCreatorName;
    int32_t moveCount = 0;
    BiomeTypeEnum biomeType = BiomeTypeEnum::DEFAULT;
    // Empty: the grid's count (20 for a lone plant, else 10). One value:
    // every plant. Otherwise one per plant in token order.
    std::vector<int32_t> fruitCounts;
  };

  // The level a grid describes: side from the token count, entries in token
  // order, NONE cells left out (they are plain platform cells). Nothing, with
  // `error` set, for a grid the parser refuses, an empty grid, or fruit
  // counts that do not match the plants; `parser` keeps its warnings.
  static std::unique_ptr<GameLevel> FromGrid(std::string_view grid, const Options& options,
                                             MapBuilderDorrickParser& parser, std::string* error);

  // The grid of a level, one token per cell. Everything the grid cannot say
  // is written the closest way it can and named in `losses`, one line each.
  // With `optionsKept` the caller carries OptionsOf(level) along, so names,
  // moves, biome and fruit counts are not losses.
  static std::string ToGrid(const GameLevel& level, std::vector<std::string>* losses,
                            bool optionsKept = false);

  // Level JSON laid out as the shipped files are: one member a line, one
  // board entry a line.
  static std::string FileText(const GameLevel& level);

  // The Options that give back what ToGrid leaves out.
  static Options OptionsOf(const GameLevel& level);

  // The rotation letters for a heading step ("UL" for step 3); empty for 0.
  static std::string_view RotationLetters(int32_t step);

  // "mapItemList[3] (STAR at 2,1)", for messages.
  static std::string EntryName(const GameLevel& level, size_t index);
  static std::string TypeName(EntityTypeEnum type);
};

}  // namespace tarsel
