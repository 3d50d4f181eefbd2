#pragma once

#include <string_view>

namespace tarsel {

// Tags that templates put on the game's object kinds, and what a tag says
// about an object. The entity controller decides by the level record; these
// are for code that only sees a node (ray hits, contacts).
struct XTags {
  static constexpr std::string_view PLANT = "plant";
  static constexpr std::string_view OBSIDIAN = "obsidian";
  static constexpr std::string_view STONE = "stone";
  static constexpr std::string_view WOOD = "wood";
  static constexpr std::string_view ICE = "ice";
  static constexpr std::string_view FIRE = "fire";
  static constexpr std::string_view MIRROR = "mirror";
  static constexpr std::string_view PRISM = "prism";
  static constexpr std::string_view WALL = "wall";
  static constexpr std::string_view FRUIT = "fruit";
  static constexpr std::string_view ABSORBER = "absorber";
  static constexpr std::string_view STAR = "star";
  static constexpr std::string_view WATER = "water";
  static constexpr std::string_view WATER_SOURCE = "waterSource";
  static constexpr std::string_view PLATFORM = "platform";
  static constexpr std::string_view LENS = "lens";

  // Light sources, mirrors, stones and wooden blocks.
  static bool IsSelectable(std::string_view tag);
  // Light sources and mirrors.
  static bool CanRotate(std::string_view tag);
  // Stones and wooden blocks.
  static bool CanMove(std::string_view tag);
};

}  // namespace tarsel
