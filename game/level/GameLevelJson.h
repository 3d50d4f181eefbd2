#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/level/GameLevel.h"

namespace tarsel {

// Level files in JSON, member by member. Reading: a missing or null member
// takes the field's default, unknown members are ignored. Only what would
// break the game is refused, with an error naming the source, the member and
// the value:
//   - text that is not JSON (a number no double holds, such as 1e400,
//     included), nested too deep, or a document that is not an object;
//   - a member of the wrong JSON type, or an integer outside 32 bits;
//   - a mapSize outside 0..MAX_MAP_SIZE (a missing one included);
//   - anything past the other limits in GameLevel (entries, entries on one
//     cell, cells far off the board, fruit of a plant, requirements, move
//     budget, file size);
//   - an entry or resource that is not an object.
// Accepted as they are: unknown entity types, rotations outside 0..7, a source
// without a resource, more than three stars, an empty board (size 0) and
// entries off the board, which are placed where their coordinates say (the
// content tests keep the shipped levels clean of these).
//
// Every call that can fail reports through `error` when it is given and logs
// the message otherwise.
class GameLevelJson {
 public:
  // Reads one level document; `source` names it in messages (its resource path).
  static std::unique_ptr<GameLevel> Parse(std::string_view text, std::string_view source,
                                          std::string* error = nullptr);
  // Reads a level object already parsed; `where` is its member path inside a
  // larger document ("gameLevelList[2]"), empty for a whole document.
  static std::unique_ptr<GameLevel> FromJson(const nlohmann::json& value, std::string_view source,
                                             std::string_view where, std::string* error = nullptr);
  // Parses text into `out`; false, with an error, when it is not JSON.
  static bool ParseDocument(std::string_view text, std::string_view source, nlohmann::json& out,
                            std::string* error = nullptr);

  // Members in field order; absent resources and empty requirement lists as
  // null, run-time indicators left out.
  static nlohmann::ordered_json ToJson(const GameLevel& level);
  // -1 gives compact text, otherwise the indent per level in spaces.
  static std::string Write(const GameLevel& level, int indent = -1);

  // Delivers a failure message as described above.
  static void Report(std::string message, std::string* error);
};

}  // namespace tarsel
