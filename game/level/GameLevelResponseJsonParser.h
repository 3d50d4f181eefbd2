#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/level/GameLevelResponse.h"

namespace tarsel {

class GameLevelResponseJsonParser {
 public:
  // Every level of the bundle read as a level file is (GameLevelJson); one bad
  // level fails the whole bundle, with its index in the message. A missing or
  // null gameLevelList gives an empty bundle. Reports through `error` when
  // given, logs otherwise; `source` names the text in messages.
  static std::unique_ptr<GameLevelResponse> parseLevelsFromJson(
      std::string_view json, std::string* error = nullptr,
      std::string_view source = "level bundle");
};

}  // namespace tarsel
