#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarsel {

// One entry of the pooled road map: where its marker stands and a note.
struct RoadMapItem {
  int x = 0;
  int y = 0;
  std::string desc;
};

// The pooled road map's data (the text resource "roadmap"): its entries,
// lowest first, and the entry the camera starts at.
struct RoadMapResponse {
  int currentMapIndex = 0;
  std::vector<RoadMapItem> roadMapList;

  // Missing members keep their defaults; a text that is not such a record
  // gives an empty map and the reason in `error`.
  static RoadMapResponse Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace tarsel
