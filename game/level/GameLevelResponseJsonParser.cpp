/*
 * Reads a document holding several levels, all or nothing: one bad level makes the whole call
 * return nullptr, and the levels read before it are dropped. The steps are parsing, checking the
 * outer shape, then giving each list item to GameLevelJson::FromJson, which does the member
 * checks.
 */
#include "game/level/GameLevelResponseJsonParser.h"

#include <nlohmann/json.hpp>

#include "game/level/GameLevelJson.h"

namespace tarsel {

std::unique_ptr<GameLevelResponse> GameLevelResponseJsonParser::parseLevelsFromJson(
    std::string_view json, std::string* error, std::string_view source) {
  nlohmann::json document;
  if (!GameLevelJson::ParseDocument(json, source, document, error)) return nullptr;
  if (!document.is_object()) {
    GameLevelJson::Report(std::string(source) + ": expected a bundle object, found " +
                              std::string(document.type_name()),
                          error);
    return nullptr;
  }
  auto response = std::make_unique<GameLevelResponse>();
  const auto list = document.find("gameLevelList");
  // No list is not an error: {} gives a response without levels, while nullptr means failure.
  if (list == document.end() || list->is_null()) return response;
  if (!list->is_array()) {
    GameLevelJson::Report(std::string(source) + ": gameLevelList: expected a list, found " +
                              std::string(list->type_name()),
                          error);
    return nullptr;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string where = "gameLevelList[" + std::to_string(i) + "]";
    auto level = GameLevelJson::FromJson((*list)[i], source, where, error);
    // FromJson has already reported the error with its path, so it is not reported again here.
    if (!level) return nullptr;
    response->gameLevelList.push_back(std::move(level));
  }
  return response;
}

}  // namespace tarsel
