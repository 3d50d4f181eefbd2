#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/MapEntity.h"
#include "game/level/MapEntityResource.h"
#include "game/level/PrefabRotations.h"

namespace tarsel {

// Reads the text grid: one line of tokens, one per cell, separated by single
// spaces or tabs. N tokens make a board of side floor(sqrt(N)); token k is
// cell z = k / side, x = side - 1 - k % side (each row written from the high
// x down). The first letter of a token is the entity, the rest its kind
// digit, requirements or rotation letters (docs/level-grid.md has the
// tables).
//
// Refused, with an error naming the token (and nothing returned):
//   - an empty token (two separators in a row, or one at either end);
//   - tokens past the last cell: 10 tokens make a 3 x 3 board, so the tenth
//     has no cell;
//   - a light or water source without the character of its kind ("L", "IW");
//   - a token that does not begin with a letter ("3", ",1");
//   - a line break or other control character inside the line (a second
//     line would silently shift every cell after it). One line end at the
//     very end of the input is allowed.
// Kept as the notation has them but reported in `warnings`: requirements
// that do not read (the entry then needs light 0), a kind character that is
// not a digit (it reads as 0), and letters with no entity (type -1).
class MapBuilderDorrickParser {
 public:
  static constexpr char ENT_PLANT = 'F';
  static constexpr char ENT_STAR = 'B';
  static constexpr char ENT_GAP = 'G';
  static constexpr char ENT_HALF_OBS = 'H';
  static constexpr char ENT_ICE = 'I';
  static constexpr char ENT_LENS = 'L';
  static constexpr char ENT_MIRROR = 'M';
  static constexpr char ENT_NONE = 'N';
  static constexpr char ENT_OBSIDIAN = 'O';
  static constexpr char ENT_PRISM = 'P';
  static constexpr char ENT_STONE = 'S';
  static constexpr char ENT_WOOD = 'T';
  static constexpr char ENT_WATER = 'W';

  // Plants get this many fruit when the grid has fewer than two F tokens,
  // otherwise FRUIT_COUNT_MANY.
  static constexpr int32_t FRUIT_COUNT_SINGLE = 20;
  static constexpr int32_t FRUIT_COUNT_MANY = 10;

  // Tokens beginning with F, L and W in the last grid read.
  int totalPlantCount = 0;
  int totalLightCount = 0;
  int totalWaterCount = 0;
  // Sources read so far.
  int currentLightSourceCount = 0;
  int currentWaterSourceCount = 0;
  // Board side of the last grid read, in cells.
  int32_t mapSize = 0;
  // What was read but probably not meant, one line each, naming the token.
  std::vector<std::string> warnings;

  // Entries in token order with x and z set, NONE cells included. Nothing
  // for empty input (error cleared) and for a grid that is refused (the
  // message goes to `error`, or to the log without one).
  std::optional<std::vector<std::unique_ptr<MapEntity>>> GetMapEntities(
      std::string_view input, std::string* error = nullptr);

  // One token; nullptr with `error` set when it is refused.
  std::unique_ptr<MapEntity> ParseEntity(std::string_view token, std::string* error = nullptr);
  // The kind after a source's letter (`token` starts with L or W); nothing
  // when the character is missing.
  std::optional<MapEntityResource> ParseEntityResource(std::string_view token, bool isWater);
  // Requirements after a plant's or star's letters; a single light 0 when
  // they do not read.
  std::vector<MapEntityResource> ParseEntityRequirementList(std::string_view token);
  // The heading step from the rotation letters D, U, L and R in `rest`.
  static PrefabRotations ParseEntityRotation(std::string_view rest);

 private:
  // Which token is being read, for messages: "token 4 \"F1x\"".
  std::string tokenName_;
};

}  // namespace tarsel
