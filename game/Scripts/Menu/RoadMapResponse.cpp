#include "game/Scripts/Menu/RoadMapResponse.h"

#include <nlohmann/json.hpp>

namespace tarsel {

RoadMapResponse RoadMapResponse::Parse(std::string_view text, std::string* error) {
  RoadMapResponse map;
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    if (error) *error = "roadmap: " + why;
    return RoadMapResponse{};
  };
  if (!json.is_object()) return fail("expected an object with \"roadMapList\"");
  if (json.contains("currentMapIndex")) {
    if (!json["currentMapIndex"].is_number_integer())
      return fail("currentMapIndex: expected a whole number");
    map.currentMapIndex = json["currentMapIndex"].get<int>();
  }
  if (json.contains("roadMapList")) {
    const nlohmann::json& list = json["roadMapList"];
    if (!list.is_array()) return fail("roadMapList: expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& entry = list[i];
      RoadMapItem item;
      const std::string where = "roadMapList[" + std::to_string(i) + "]";
      if (!entry.is_object()) return fail(where + ": expected an object");
      if (entry.contains("x")) {
        if (!entry["x"].is_number_integer()) return fail(where + ".x: expected a whole number");
        item.x = entry["x"].get<int>();
      }
      if (entry.contains("y")) {
        if (!entry["y"].is_number_integer()) return fail(where + ".y: expected a whole number");
        item.y = entry["y"].get<int>();
      }
      if (entry.contains("desc")) {
        if (!entry["desc"].is_string()) return fail(where + ".desc: expected text");
        item.desc = entry["desc"].get<std::string>();
      }
      map.roadMapList.push_back(std::move(item));
    }
  }
  if (map.currentMapIndex < 0 ||
      (!map.roadMapList.empty() && map.currentMapIndex >= static_cast<int>(map.roadMapList.size())))
    return fail("currentMapIndex " + std::to_string(map.currentMapIndex) + " is not an entry");
  return map;
}

}  // namespace tarsel
