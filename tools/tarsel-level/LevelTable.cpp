#include "tools/tarsel-level/LevelTable.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/level/EntityTypeEnum.h"
#include "game/level/MapEntity.h"

namespace tarsel {

namespace {

using Type = EntityTypeEnum;

// Cell steps of the eight headings, +z turning towards +x.
constexpr int kStep[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

const char* BiomeName(BiomeTypeEnum biome) {
  static const char* const kNames[] = {"default", "forest", "desert",   "winter", "summer",
                                       "autumn",  "lake",   "ocean",    "island", "lava",
                                       "sky",     "space",  "emptyness"};
  const int i = static_cast<int>(biome);
  return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "other";
}

// "prism", "2 prisms".
std::string Counted(size_t n, const std::string& one, const std::string& many) {
  return n == 1 ? one : std::to_string(n) + " " + many;
}

std::string Cell(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : "?";
}

}  // namespace

std::string LevelMechanisms(const GameLevel& level) {
  std::set<int> lights, waters;
  size_t mirrors = 0, prisms = 0, stones = 0, woods = 0, iceBlocks = 0, iceLayers = 0;
  bool diagonal = false, capped = false, half = false, gaps = false, gapStar = false;
  bool fire = false, egg = false, lightAndWater = false, twoColours = false;
  auto blockAt = [&level](int x, int z) {
    for (const auto& e : level.mapItemList)
      if (e->x == x && e->z == z && (e->IsEntityType(Type::STONE) || e->IsEntityType(Type::WOOD)))
        return true;
    return false;
  };
  for (const auto& e : level.mapItemList) {
    const int heading = static_cast<int>(e->currentRotation) & 7;
    if (e->CanBeRotated() && heading % 2 == 1) diagonal = true;
    switch (e->entityType) {
      case Type::LENS:
        if (e->resource) lights.insert(e->resource->id);
        capped = capped || blockAt(e->x + kStep[heading][0], e->z + kStep[heading][1]);
        break;
      case Type::WATER_SOURCE:
        if (e->resource) waters.insert(e->resource->id);
        for (int h = 0; h < 8; h += 2)
          capped = capped || blockAt(e->x + kStep[h][0], e->z + kStep[h][1]);
        break;
      case Type::MIRROR:
        ++mirrors;
        break;
      case Type::PRISM:
        ++prisms;
        break;
      case Type::STONE:
        ++stones;
        break;
      case Type::WOOD:
        ++woods;
        break;
      case Type::ICE:
        ++iceBlocks;
        break;
      case Type::FIRE:
        fire = true;
        break;
      case Type::OBSIDIAN_HALF:
        half = true;
        break;
      case Type::GAP:
        gaps = true;
        break;
      case Type::GAP_STAR:
        gapStar = true;
        break;
      case Type::PLANT: {
        int light = 0, water = 0;
        for (const auto& r : e->requirementList)
          ++(r.id >= 10 ? water : light);
        lightAndWater = lightAndWater || (light > 0 && water > 0);
        twoColours = twoColours || light > 1;
        break;
      }
      default:
        break;
    }
    if (e->hasIceLayer) ++iceLayers;
    egg = egg || e->isAlienEasterEgg;
  }

  std::vector<std::string> parts;
  if (!lights.empty()) parts.push_back(Counted(lights.size(), "light", "light kinds"));
  if (diagonal) parts.push_back("diagonal headings");
  if (mirrors) parts.push_back(Counted(mirrors, "mirror", "mirrors"));
  if (prisms) parts.push_back(Counted(prisms, "prism", "prisms"));
  if (twoColours) parts.push_back("two colours on a plant");
  if (half) parts.push_back("half obsidian");
  if (stones) parts.push_back(Counted(stones, "stone", "stones"));
  if (gaps) parts.push_back("gaps");
  if (gapStar) parts.push_back("star over a gap");
  if (!waters.empty()) parts.push_back(Counted(waters.size(), "water", "water kinds"));
  if (capped) parts.push_back("block on a source");
  if (lightAndWater) parts.push_back("light and water on a plant");
  if (woods) parts.push_back(Counted(woods, "wood", "wooden blocks"));
  if (fire) parts.push_back("fire");
  if (iceBlocks) parts.push_back(Counted(iceBlocks, "ice block", "ice blocks"));
  if (iceLayers) parts.push_back(Counted(iceLayers, "ice layer", "ice layers"));
  if (egg) parts.push_back("easter egg");
  std::string out;
  for (const std::string& p : parts)
    out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::map<int, LevelFigures> ReadLevelFigures(const std::string& text) {
  std::map<int, LevelFigures> figures;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("level") || !j["level"].is_number_integer()) continue;
    LevelFigures f;
    auto number = [&j](const char* key) -> std::optional<int64_t> {
      if (j.contains(key) && j[key].is_number_integer()) return j[key].get<int64_t>();
      return std::nullopt;
    };
    if (auto v = number("optimum")) f.optimum = static_cast<int>(*v);
    if (auto v = number("threeStars")) f.threeStars = static_cast<int>(*v);
    f.boardsSettled = number("boardsSettled");
    figures[j["level"].get<int>()] = f;
  }
  return figures;
}

std::string LevelTable(const std::vector<std::pair<int, const GameLevel*>>& levels,
                       const std::map<int, LevelFigures>& figures) {
  std::string out =
      "| Level | Name | Biome | Board | Mechanisms | Stars | Optimum | Budget | 3 stars | Boards "
      "|\n|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [number, level] : levels) {
    size_t stars = 0;
    for (const auto& e : level->mapItemList)
      stars += e->IsStar();
    std::string name;
    for (char c : level->levelName)
      name += c == '|' ? std::string("\\|") : std::string(1, c);
    const auto found = figures.find(number);
    const LevelFigures f = found == figures.end() ? LevelFigures{} : found->second;
    const std::string size = std::to_string(level->mapSize);
    out += "| " + std::to_string(number) + " | " + name + " | " + BiomeName(level->biomeType) +
           " | " + size + "×" + size + " | " + LevelMechanisms(*level) + " | " +
           std::to_string(stars) + " | " + Cell(f.optimum) + " | " +
           std::to_string(level->moveCount) + " | " + Cell(f.threeStars) + " | " +
           Cell(f.boardsSettled) + " |\n";
  }
  return out;
}

std::optional<std::string> LevelTableOf(const std::string& doc) {
  const size_t begin = doc.find(kLevelTableBegin);
  if (begin == std::string::npos) return std::nullopt;
  const size_t from = doc.find('\n', begin);
  const size_t end = doc.find(kLevelTableEnd, begin);
  if (from == std::string::npos || end == std::string::npos || end < from) return std::nullopt;
  return doc.substr(from + 1, end - from - 1);
}

std::optional<std::string> WithLevelTable(const std::string& doc, const std::string& table,
                                          std::string& error) {
  if (!LevelTableOf(doc)) {
    error = std::string("no level table markers (\"") + kLevelTableBegin + "\" then \"" +
            kLevelTableEnd + "\", each on a line of its own)";
    return std::nullopt;
  }
  const size_t begin = doc.find(kLevelTableBegin);
  const size_t from = doc.find('\n', begin) + 1;
  const size_t end = doc.find(kLevelTableEnd, begin);
  return doc.substr(0, from) + table + doc.substr(end);
}

}  // namespace tarsel
