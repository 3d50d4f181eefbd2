#include "tools/tarsel-level/BoardPicture.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "game/devtools/LevelGrid.h"
#include "game/level/EntityTypeEnum.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;

// Step k points k x 45 degrees from +z towards +x; +z is up in the picture.
constexpr const char* kArrows[8] = {"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};

// Characters as a terminal counts them (every byte that does not continue
// a UTF-8 sequence starts one).
size_t Width(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Arrow(const MapEntity& e) {
  const auto step = static_cast<int>(e.currentRotation);
  return step >= 0 && step < 8 ? kArrows[step] : "?";
}

std::string Needs(const MapEntity& e) {
  std::string lights, waters;
  for (const MapEntityResource& r : e.requirementList) {
    if (r.id >= 10) {
      waters += std::to_string(r.id - 10);
    } else {
      lights += std::to_string(r.id);
    }
  }
  return waters.empty() ? lights : lights + "," + waters;
}

std::string Kind(const MapEntity& e, int base) {
  return e.resource ? std::to_string(e.resource->id - base) : "?";
}

std::string CellText(const MapEntity& e) {
  std::string text;
  switch (e.entityType) {
    case Type::NONE:
      text = ".";
      break;
    case Type::GAP:
      text = "~";
      break;
    case Type::GAP_STAR:
      text = "B" + Needs(e) + "~";
      break;
    case Type::PLANT:
      text = "F" + Needs(e);
      break;
    case Type::STAR:
      text = "B" + Needs(e);
      break;
    case Type::LENS:
      text = "L" + Kind(e, 0) + Arrow(e);
      break;
    case Type::WATER_SOURCE:
      text = "W" + Kind(e, 10) + Arrow(e);
      break;
    case Type::MIRROR:
      text = "M" + Arrow(e);
      break;
    case Type::PRISM:
      text = "P" + Arrow(e);
      break;
    case Type::OBSIDIAN:
      text = "O";
      break;
    case Type::OBSIDIAN_HALF:
      text = "H";
      break;
    case Type::STONE:
      text = "S";
      break;
    case Type::WOOD:
      text = "T";
      break;
    case Type::ICE:
      text = "I";
      break;
    case Type::FIRE:
      text = "fire";
      break;
    case Type::WATER_PUDDLE:
    case Type::WATER_FALL:
      text = "w";
      break;
    default:
      text = "?";
      break;
  }
  if (e.hasIceLayer) text = "[" + text + "]";
  if (e.isAlienEasterEgg) text += "@";
  return text;
}

std::string Pad(const std::string& text, size_t width) {
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

}  // namespace

std::string BoardPicture(const GameLevel& level) {
  const int side = std::max(0, level.mapSize);
  std::map<std::pair<int, int>, std::string> cells;
  std::vector<std::string> elsewhere;
  for (size_t i = 0; i < level.mapItemList.size(); ++i) {
    const MapEntity* e = level.mapItemList[i].get();
    if (!e) continue;
    const bool onBoard = e->x >= 0 && e->z >= 0 && e->x < side && e->z < side;
    if (!onBoard || cells.count({e->x, e->z})) {
      elsewhere.push_back(LevelGrid::EntryName(level, i) + " " + CellText(*e) +
                          (onBoard ? " (on an occupied cell)" : " (off the board)"));
      continue;
    }
    cells[{e->x, e->z}] = CellText(*e);
  }
  size_t width = 3;
  for (const auto& [cell, text] : cells)
    width = std::max(width, Width(text) + 2);
  const size_t label = std::to_string(std::max(0, side - 1)).size();

  std::string out = level.levelName.empty() ? "(no name)" : level.levelName;
  if (!level.levelShortName.empty()) out += " (" + level.levelShortName + ")";
  out += ": " + std::to_string(level.mapSize) + " x " + std::to_string(level.mapSize) + " cells, " +
         std::to_string(level.moveCount) + " moves, biome " +
         std::to_string(static_cast<int>(level.biomeType)) + "\n\n";
  for (int z = side - 1; z >= 0; --z) {
    std::string row = Pad(std::to_string(z), label) + "  ";
    for (int x = 0; x < side; ++x) {
      auto it = cells.find({x, z});
      row += Pad(it == cells.end() ? "." : it->second, width);
    }
    while (!row.empty() && row.back() == ' ')
      row.pop_back();
    out += row + "\n";
  }
  std::string axis = std::string(label, ' ') + "  ";
  for (int x = 0; x < side; ++x)
    axis += Pad(std::to_string(x), width);
  while (!axis.empty() && axis.back() == ' ')
    axis.pop_back();
  out += axis + "   x; z up\n\n";
  out +=
      "L light source, W water source (kind, heading), M mirror, P prism, O obsidian,\n"
      "H half obsidian, S stone, T wood, I ice, ~ gap, F plant and B star (light kinds,\n"
      "then after a comma water kinds less 10), [..] under ice, @ easter egg, . plain cell\n";
  for (const std::string& line : elsewhere)
    out += "also " + line + "\n";
  return out;
}

}  // namespace tarsel
