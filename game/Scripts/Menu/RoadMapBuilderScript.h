#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace tarsel {

// The road map's authoring tool. Run by hand (tools/tarsel-roadmap) it
// writes the road map template the menu scene uses: the level markers 3
// units apart along a winding path, the ground tiles 10 units apart under
// them, the road between the markers and the landscape beside it, five
// regions of twenty levels each with their own look. The node operations
// edit a road map in place, one marker or tile at a time.
class RoadMapBuilderScript {
 public:
  static constexpr float INITIAL_Y_POS = -5.2f;
  static constexpr float LEVEL_HEIGHT = 3;
  static constexpr float GROUND_HEIGHT = 10;
  static constexpr std::string_view GO_LEVEL_ITEM_LEVEL_NAME = "LevelName";
  static constexpr std::string_view levelPrefix = "Level";
  static constexpr std::string_view groundPrefix = "Ground";

  // Where marker n (from 1) stands in the road map's frame: its height is
  // −5.2 + 3n, its x follows the path's bends.
  static engine::Vec3 MarkerPosition(int n);
  // The road map template for `levels` markers ("RoadMap" with "Entities",
  // the newest marker first, "Grounds", "Path" and "Landscape").
  static nlohmann::ordered_json Layout(int levels);

  // Parents of the markers and the ground tiles.
  engine::Node* LevelItemHolder = nullptr;
  engine::Node* GroundHolder = nullptr;
  float x = 0;
  float y = 0;
  float groundY = 0;

  // x and y from the newest marker (or the start), groundY from the newest tile.
  void Init();
  // A marker 3 units above the newest one, named after the new count.
  void CreateLevelItem();
  void RemoveLevelItem();
  void CreateGround();
  void RemoveGround();
};

}  // namespace tarsel
