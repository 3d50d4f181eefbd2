#include "game/devtools/LevelGrid.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/level/EntityTypeEnum.h"
#include "game/level/GameLevelJson.h"
#include "game/level/MapEntityResource.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;
using Parser = MapBuilderDorrickParser;

constexpr std::string_view kRotationLetters[8] = {"", "DL", "L", "UL", "U", "UR", "R", "DR"};

char Digit(int32_t value) {
  return static_cast<char>('0' + value);
}

// The letter of the entities whose token is the letter and rotation letters.
char RotatableLetter(Type type) {
  switch (type) {
    case Type::MIRROR:
      return Parser::ENT_MIRROR;
    case Type::PRISM:
      return Parser::ENT_PRISM;
    case Type::OBSIDIAN:
      return Parser::ENT_OBSIDIAN;
    case Type::OBSIDIAN_HALF:
      return Parser::ENT_HALF_OBS;
    case Type::STONE:
      return Parser::ENT_STONE;
    case Type::WOOD:
      return Parser::ENT_WOOD;
    default:
      return 0;
  }
}

// Writes one entry as a token; what does not fit goes to `lose`.
class TokenWriter {
 public:
  TokenWriter(const MapEntity& e, std::string name, std::vector<std::string>* losses)
      : e_(e), name_(std::move(name)), losses_(losses) {}

  std::string Token() {
    std::string token;
    bool turns = false;  // the token carries rotation letters
    bool keepsIce = true;
    const Type type = e_.entityType;
    switch (type) {
      case Type::NONE:
        Lose("a NONE entry: the grid's N is a plain cell with no entry");
        token = Parser::ENT_NONE;
        keepsIce = false;
        break;
      case Type::GAP:
        token = Parser::ENT_GAP;
        break;
      case Type::GAP_STAR:
        token = std::string{Parser::ENT_STAR, Parser::ENT_GAP} + Requirements();
        break;
      case Type::PLANT:
        token = Parser::ENT_PLANT + Requirements();
        break;
      case Type::STAR:
        token = Parser::ENT_STAR + Requirements();
        break;
      case Type::LENS:
        token = std::string{Parser::ENT_LENS, SourceDigit(false)};
        turns = true;
        break;
      case Type::WATER_SOURCE:
        token = std::string{Parser::ENT_WATER, SourceDigit(true)};
        turns = true;
        break;
      case Type::ICE:
        token = Parser::ENT_ICE;
        break;
      default:
        if (const char letter = RotatableLetter(type)) {
          token = letter;
          turns = true;
        } else {
          Lose(LevelGrid::TypeName(type) + " has no letter in the grid; written as N");
          token = Parser::ENT_NONE;
          keepsIce = false;
        }
        break;
    }

    const auto step = static_cast<int32_t>(e_.currentRotation);
    if (step < 0 || step > 7) {
      Lose("rotation " + std::to_string(step) + " is not a step 0-7; written as 0");
    } else if (turns) {
      token += LevelGrid::RotationLetters(step);
    } else if (step != 0 && keepsIce) {
      Lose("rotation " + std::to_string(step) + ": the grid turns only N, L, W, M, P, O, H, S, T");
    }
    if (e_.hasIceLayer) {
      if (keepsIce) {
        token.insert(token.begin(), Parser::ENT_ICE);
      } else {
        Lose("its ice layer is lost with it");
      }
    }
    if (e_.isAlienEasterEgg)
      Lose("the easter-egg mark (isAlienEasterEgg) has no place in the grid");
    if (e_.fruitType != 0) Lose("fruitType " + std::to_string(e_.fruitType) + " is not kept");
    if (type != Type::PLANT && e_.fruitCount != 0) {
      Lose("fruitCount " + std::to_string(e_.fruitCount) + " on a " + LevelGrid::TypeName(type) +
           " is not kept");
    }
    if (type != Type::LENS && type != Type::WATER_SOURCE && e_.resource) {
      Lose("a resource on a " + LevelGrid::TypeName(type) + " is not kept");
    }
    if (!e_.HasRequirementList() && !e_.requirementList.empty()) {
      Lose("requirements on a " + LevelGrid::TypeName(type) + " are not kept");
    }
    return token;
  }

 private:
  void Lose(const std::string& what) {
    if (losses_) losses_->push_back(name_ + ": " + what);
  }

  char SourceDigit(bool water) {
    const int32_t base = water ? 10 : 0;
    const char* what = water ? "a water source" : "a light source";
    if (!e_.resource) {
      Lose(std::string(what) + " without a resource; written as kind " + std::to_string(base));
      return '0';
    }
    const int32_t kind = e_.resource->id - base;
    if (kind < 0 || kind > 9) {
      Lose(std::string(what) + " of kind " + std::to_string(e_.resource->id) +
           ": the grid writes " + std::to_string(base) + " to " + std::to_string(base + 9) +
           "; written as " + std::to_string(base));
      return '0';
    }
    const int32_t type = water ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT;
    if (e_.resource->resourceType != type) {
      Lose("its resource's resourceType " + std::to_string(e_.resource->resourceType) +
           " becomes " + std::to_string(type));
    }
    return Digit(kind);
  }

  // Light digits, then a comma and water digits when there are any.
  std::string Requirements() {
    std::string lights, waters;
    bool waterSeen = false, reordered = false;
    for (const MapEntityResource& r : e_.requirementList) {
      const bool light = r.resourceType == MapEntityResource::TYPE_LIGHT && r.id >= 0 && r.id <= 9;
      const bool water =
          r.resourceType == MapEntityResource::TYPE_WATER && r.id >= 10 && r.id <= 19;
      if (light) {
        lights += Digit(r.id);
        reordered = reordered || waterSeen;
      } else if (water) {
        waters += Digit(r.id - 10);
        waterSeen = true;
      } else {
        Lose("requirement id " + std::to_string(r.id) + " of resourceType " +
             std::to_string(r.resourceType) +
             " has no digit (lights 0-9 of type 0, waters 10-19 of type 1); left out");
      }
    }
    if (reordered) Lose("its requirements are written lights first, then waters");
    return waters.empty() ? lights : lights + ',' + waters;
  }

  const MapEntity& e_;
  std::string name_;
  std::vector<std::string>* losses_;
};

std::string Inline(const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      out += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + Inline(member);
      first = false;
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i)
      out += (i ? ", " : "") + Inline(value[i]);
    return out + "]";
  }
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string LevelGrid::FileText(const GameLevel& level) {
  const nlohmann::ordered_json json = GameLevelJson::ToJson(level);
  std::string out = "{\n";
  size_t i = 0;
  for (const auto& [key, member] : json.items()) {
    out += "  " + nlohmann::ordered_json(key).dump() + ": ";
    if (key == "mapItemList" && !member.empty()) {
      out += "[\n";
      for (size_t k = 0; k < member.size(); ++k)
        out += "    " + Inline(member[k]) + (k + 1 < member.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += Inline(member);
    }
    out += ++i < json.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

std::string_view LevelGrid::RotationLetters(int32_t step) {
  return step >= 0 && step < 8 ? kRotationLetters[step] : "";
}

std::string LevelGrid::TypeName(EntityTypeEnum type) {
  switch (type) {
    case Type::NONE:
      return "NONE";
    case Type::GAP:
      return "GAP";
    case Type::GAP_STAR:
      return "GAP_STAR";
    case Type::PLANT:
      return "PLANT";
    case Type::LENS:
      return "LENS";
    case Type::MIRROR:
      return "MIRROR";
    case Type::PRISM:
      return "PRISM";
    case Type::OBSIDIAN_HALF:
      return "OBSIDIAN_HALF";
    case Type::OBSIDIAN:
      return "OBSIDIAN";
    case Type::STONE:
      return "STONE";
    case Type::WOOD:
      return "WOOD";
    case Type::WATER_SOURCE:
      return "WATER_SOURCE";
    case Type::WATER_PUDDLE:
      return "WATER_PUDDLE";
    case Type::WATER_FALL:
      return "WATER_FALL";
    case Type::ICE:
      return "ICE";
    case Type::FIRE:
      return "FIRE";
    case Type::STAR:
      return "STAR";
  }
  return "entity type " + std::to_string(static_cast<int32_t>(type));
}

std::string LevelGrid::EntryName(const GameLevel& level, size_t index) {
  std::string name = "mapItemList[" + std::to_string(index) + "]";
  if (index < level.mapItemList.size() && level.mapItemList[index]) {
    const MapEntity& e = *level.mapItemList[index];
    name += " (" + TypeName(e.entityType) + " at " + std::to_string(e.x) + "," +
            std::to_string(e.z) + ")";
  }
  return name;
}

LevelGrid::Options LevelGrid::OptionsOf(const GameLevel& level) {
  Options options;
  options.levelName = level.levelName;
  options.levelShortName = level.levelShortName;
  options.levelCreatorName = level.levelCreatorName;
  options.moveCount = level.moveCount;
  options.biomeType = level.biomeType;
  // Plants in token order: rows of increasing z, each from the high x down.
  std::vector<const MapEntity*> plants;
  for (const auto& e : level.mapItemList)
    if (e && e->IsEntityType(Type::PLANT)) plants.push_back(e.get());
  std::stable_sort(plants.begin(), plants.end(), [](const MapEntity* a, const MapEntity* b) {
    return a->z != b->z ? a->z < b->z : a->x > b->x;
  });
  for (const MapEntity* p : plants)
    options.fruitCounts.push_back(p->fruitCount);
  return options;
}

std::string LevelGrid::ToGrid(const GameLevel& level, std::vector<std::string>* losses,
                              bool optionsKept) {
  auto lose = [losses](std::string what) {
    if (losses) losses->push_back(std::move(what));
  };
  const int32_t side = level.mapSize;
  if (side <= 0) {
    lose("mapSize " + std::to_string(side) + ": a board with no cells has no grid");
    return {};
  }
  std::vector<const MapEntity*> cells(static_cast<size_t>(side) * static_cast<size_t>(side));
  std::vector<size_t> indexOf(cells.size());
  for (size_t i = 0; i < level.mapItemList.size(); ++i) {
    const MapEntity* e = level.mapItemList[i].get();
    if (!e) continue;
    if (e->x < 0 || e->z < 0 || e->x >= side || e->z >= side) {
      lose(EntryName(level, i) + ": off the board; left out");
      continue;
    }
    const size_t cell = static_cast<size_t>(e->z) * static_cast<size_t>(side) +
                        static_cast<size_t>(side - 1 - e->x);
    if (cells[cell]) {
      lose(EntryName(level, i) + ": shares its cell with " + EntryName(level, indexOf[cell]) +
           "; a cell holds one token, so it is left out");
      continue;
    }
    cells[cell] = e;
    indexOf[cell] = i;
  }

  // The grid gives plants 20 fruit when it has fewer than two F tokens; a
  // plant under ice is written IF and does not count.
  int plainPlants = 0;
  for (const MapEntity* e : cells)
    if (e && e->IsEntityType(Type::PLANT) && !e->hasIceLayer) ++plainPlants;
  const int32_t gridFruit = plainPlants < 2 ? Parser::FRUIT_COUNT_SINGLE : Parser::FRUIT_COUNT_MANY;

  std::string grid;
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    if (cell > 0) grid += ' ';
    const MapEntity* e = cells[cell];
    if (!e) {
      grid += Parser::ENT_NONE;
      continue;
    }
    const std::string name = EntryName(level, indexOf[cell]);
    grid += TokenWriter(*e, name, losses).Token();
    if (!optionsKept && e->IsEntityType(Type::PLANT) && e->fruitCount != gridFruit) {
      lose(name + ": fruitCount " + std::to_string(e->fruitCount) + "; the grid gives " +
           std::to_string(gridFruit));
    }
  }

  if (!optionsKept) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"levelName", &level.levelName},
        {"levelShortName", &level.levelShortName},
        {"levelCreatorName", &level.levelCreatorName}};
    for (const auto& [member, text] : texts)
      if (!text->empty()) lose(std::string(member) + " \"" + *text + "\" is not part of the grid");
    if (level.moveCount != 0) {
      lose("moveCount " + std::to_string(level.moveCount) + " is not part of the grid");
    }
    if (level.biomeType != BiomeTypeEnum::DEFAULT) {
      lose("biomeType " + std::to_string(static_cast<int32_t>(level.biomeType)) +
           " is not part of the grid");
    }
  }
  return grid;
}

std::unique_ptr<GameLevel> LevelGrid::FromGrid(std::string_view grid, const Options& options,
                                               MapBuilderDorrickParser& parser,
                                               std::string* error) {
  std::string problem;
  auto entities = parser.GetMapEntities(grid, &problem);
  if (!entities) {
    if (error) *error = problem.empty() ? "the grid is empty" : problem;
    return nullptr;
  }
  if (parser.mapSize > GameLevel::MAX_MAP_SIZE) {
    if (error) {
      *error = "a " + std::to_string(parser.mapSize) + " x " + std::to_string(parser.mapSize) +
               " board is larger than a level may be (" + std::to_string(GameLevel::MAX_MAP_SIZE) +
               " cells a side)";
    }
    return nullptr;
  }
  auto level = std::make_unique<GameLevel>();
  level->biomeType = options.biomeType;
  level->levelName = options.levelName;
  level->levelShortName = options.levelShortName;
  level->levelCreatorName = options.levelCreatorName;
  level->mapSize = parser.mapSize;
  level->moveCount = options.moveCount;

  std::vector<MapEntity*> plants;
  for (auto& e : *entities) {
    if (e->IsEntityType(Type::NONE)) {
      if (e->hasIceLayer) {
        parser.warnings.push_back("cell " + std::to_string(e->x) + "," + std::to_string(e->z) +
                                  ": an empty cell under ice is left out (ice alone is I)");
      }
      continue;
    }
    if (e->IsEntityType(Type::PLANT)) plants.push_back(e.get());
    level->mapItemList.push_back(std::move(e));
  }
  const std::vector<int32_t>& fruit = options.fruitCounts;
  if (fruit.size() == 1) {
    for (MapEntity* p : plants)
      p->fruitCount = fruit[0];
  } else if (!fruit.empty()) {
    if (fruit.size() != plants.size()) {
      if (error) {
        *error = std::to_string(fruit.size()) + " fruit counts for " +
                 std::to_string(plants.size()) +
                 " plants: give one for all, or one per plant in token order";
      }
      return nullptr;
    }
    for (size_t i = 0; i < plants.size(); ++i)
      plants[i]->fruitCount = fruit[i];
  }
  return level;
}

}  // namespace tarsel
