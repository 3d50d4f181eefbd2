#include "game/devtools/LevelValidator.h"

#include <map>
#include <set>
#include <utility>

#include "game/devtools/LevelGrid.h"
#include "game/kit/XConst.h"
#include "game/level/EntityTypeEnum.h"
#include "game/level/MapEntityResource.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;

bool KnownType(Type type) {
  return LevelGrid::TypeName(type).rfind("entity type ", 0) != 0;
}

std::string KindName(int32_t id) {
  return (id >= 10 ? "water " : "light ") + std::to_string(id);
}

}  // namespace

LevelValidator::Result LevelValidator::Check(const GameLevel& level) {
  Result result;
  auto error = [&result](std::string line) { result.errors.push_back(std::move(line)); };
  auto warn = [&result](std::string line) { result.warnings.push_back(std::move(line)); };
  const int32_t side = level.mapSize;

  if (side < 1) error("mapSize " + std::to_string(side) + ": the board needs at least one cell");
  if (level.moveCount < 1) {
    error("moveCount " + std::to_string(level.moveCount) + ": the level is lost before any move");
  }
  if (level.levelShortName.size() <= GameLevel::SHORT_NAME_PREFIX_LENGTH ||
      level.levelShortName.compare(0, GameLevel::SHORT_NAME_PREFIX_LENGTH, "lvl_") != 0 ||
      level.levelShortName.find_first_not_of("0123456789", GameLevel::SHORT_NAME_PREFIX_LENGTH) !=
          std::string::npos) {
    warn("levelShortName \"" + level.levelShortName +
         "\" is not \"lvl_\" and a number: the tutorials and the biome by level number go by it");
  }

  std::map<std::pair<int32_t, int32_t>, size_t> cells;
  std::map<int32_t, size_t> sources;  // kind -> first entry emitting it
  std::vector<size_t> stars;
  int64_t fruit = 0;
  for (size_t i = 0; i < level.mapItemList.size(); ++i) {
    if (!level.mapItemList[i]) continue;
    const MapEntity& e = *level.mapItemList[i];
    const std::string name = LevelGrid::EntryName(level, i);

    if (e.x < 0 || e.z < 0 || e.x >= side || e.z >= side) {
      error(name + ": off the board (cells are 0 to " + std::to_string(side - 1) + ")");
    } else if (auto [it, fresh] = cells.try_emplace({e.x, e.z}, i); !fresh) {
      error(name + ": shares its cell with " + LevelGrid::EntryName(level, it->second));
    }
    if (!KnownType(e.entityType)) {
      warn(name + ": no such entity type; the game builds the unknown template");
    }
    if (e.IsEntityType(Type::WATER_PUDDLE) || e.IsEntityType(Type::WATER_FALL)) {
      warn(name + ": puddles and falls are made by water sources while playing");
    }
    const auto step = static_cast<int32_t>(e.currentRotation);
    if (step < 0 || step > 7) warn(name + ": rotation " + std::to_string(step) + " is not 0-7");

    const bool light = e.IsEntityType(Type::LENS);
    if (light || e.IsEntityType(Type::WATER_SOURCE)) {
      if (!e.resource) {
        error(name + ": a source without a resource cannot be built");
      } else {
        const int32_t id = e.resource->id;
        if (light ? id < 0 || id > 4 : id < 10 || id > 19) {
          error(name + ": kind " + std::to_string(id) + " has no indicator (" +
                (light ? "light kinds are 0-4" : "water kinds are 10-19") +
                "), so the source cannot be built");
        } else if (auto [it, fresh] = sources.try_emplace(id, i); !fresh) {
          warn(name + ": a second source of " + KindName(id) + " after " +
               LevelGrid::EntryName(level, it->second) +
               "; the game expects one source per kind (the first would show an empty board)");
        }
      }
    } else if (e.resource) {
      warn(name + ": a resource on a " + LevelGrid::TypeName(e.entityType) + " is ignored");
    }

    if (e.HasRequirementList()) {
      if (e.requirementList.empty()) {
        error(name + ": a " + (e.IsStar() ? "star" : "plant") +
              " needs a requirement list of at least one kind");
      }
      for (const MapEntityResource& r : e.requirementList) {
        const int32_t type =
            r.id >= 10 ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT;
        if (r.resourceType != type) {
          warn(name + ": requirement " + std::to_string(r.id) + " has resourceType " +
               std::to_string(r.resourceType) + ", expected " + std::to_string(type));
        }
      }
    } else if (!e.requirementList.empty()) {
      warn(name + ": requirements on a " + LevelGrid::TypeName(e.entityType) + " are ignored");
    }
    if (e.IsStar()) stars.push_back(i);
    if (e.IsEntityType(Type::PLANT)) {
      if (e.fruitCount < 0) error(name + ": fruitCount " + std::to_string(e.fruitCount));
      if (e.fruitCount > 0) fruit += e.fruitCount;
    }
  }

  // Requirements against what the level's sources give, once the sources are known.
  for (size_t i = 0; i < level.mapItemList.size(); ++i) {
    const MapEntity* e = level.mapItemList[i].get();
    if (!e || !e->HasRequirementList()) continue;
    std::set<int32_t> reported;
    for (const MapEntityResource& r : e->requirementList)
      if (!sources.count(r.id) && reported.insert(r.id).second) {
        error(LevelGrid::EntryName(level, i) + ": needs " + KindName(r.id) +
              ", which no source of this level gives");
      }
  }

  if (stars.size() > static_cast<size_t>(XConst::MAX_STAR_COUNT)) {
    std::string list;
    for (size_t i : stars)
      list += (list.empty() ? "" : ", ") + LevelGrid::EntryName(level, i);
    error(std::to_string(stars.size()) + " stars, at most " +
          std::to_string(XConst::MAX_STAR_COUNT) + " (one per star slot): " + list);
  }
  if (fruit < 1) error("the plants yield no fruit, and a level is won by its last fruit");
  return result;
}

}  // namespace tarsel
