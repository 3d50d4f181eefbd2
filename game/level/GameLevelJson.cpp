#include "game/level/GameLevelJson.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/JsonText.h"

namespace tarsel {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Thrown inside this file only, caught at the public entry points.
struct FormatError {
  // Member path such as mapItemList[3].x; empty for the document itself, and FromJson then leaves
  // it out of the message.
  std::string where;
  std::string problem;
};

// Never returns, so callers go on to use the value right after a check without an else.
[[noreturn]] void Fail(std::string where, std::string problem) {
  throw FormatError{std::move(where), std::move(problem)};
}

std::string Member(std::string_view where, std::string_view name) {
  std::string path(where);
  // No dot at the top level: "mapSize", but "mapItemList[3].x" further in.
  if (!path.empty()) path += '.';
  path += name;
  return path;
}

std::string Element(std::string_view where, size_t index) {
  return std::string(where) + "[" + std::to_string(index) + "]";
}

// "string \"big\"", "number 2.5", "an object": enough to spot the slip.
std::string Describe(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "a list";
  if (value.is_null()) return "null";
  // The replace handler keeps dump from throwing on broken UTF-8, an exception FromJson does not
  // catch.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // 37 characters plus the three dots make 40, so a cut text stays within the limit.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

// Null counts as missing: writers put null for absent values.
const Json* Find(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

int32_t ReadInt(const Json& object, const char* name, std::string_view where) {
  const Json* value = Find(object, name);
  if (!value) return 0;
  const std::string path = Member(where, name);
  // 2.0 is refused as well: the library keeps it as a floating-point number.
  if (!value->is_number_integer()) Fail(path, "expected an integer, found " + Describe(*value));
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The library stores non-negative parsed integers as unsigned. Such a value is compared as
  // uint64_t because 18446744073709551615 read as int64_t would turn into -1 and pass the range
  // check.
  const bool fits = value->is_number_unsigned()
                        ? value->get<uint64_t>() <= static_cast<uint64_t>(kMax)
                        : value->get<int64_t>() >= kMin && value->get<int64_t>() <= kMax;
  if (!fits) {
    Fail(path, value->dump() + " does not fit a 32-bit integer");
  }
  return static_cast<int32_t>(value->get<int64_t>());
}

void ExpectRange(int32_t value, int64_t min, int64_t max, const std::string& path,
                 std::string_view what) {
  if (value < min || value > max) {
    Fail(path, std::to_string(value) + " is not " + std::string(what) + " of " +
                   std::to_string(min) + " to " + std::to_string(max));
  }
}

bool ReadBool(const Json& object, const char* name, std::string_view where) {
  const Json* value = Find(object, name);
  if (!value) return false;
  if (!value->is_boolean()) {
    Fail(Member(where, name), "expected true or false, found " + Describe(*value));
  }
  return value->get<bool>();
}

std::string ReadString(const Json& object, const char* name, std::string_view where) {
  const Json* value = Find(object, name);
  if (!value) return {};
  if (!value->is_string()) {
    Fail(Member(where, name), "expected a string, found " + Describe(*value));
  }
  return value->get<std::string>();
}

// Has to run before members are read: find on a value that is not an object finds nothing, so an
// entry given as 5 would pass as one full of defaults.
void ExpectObject(const Json& value, std::string_view where, std::string_view what) {
  if (!value.is_object()) {
    Fail(std::string(where), "expected " + std::string(what) + " object, found " + Describe(value));
  }
}

// The list member, or nullptr when it is missing or null.
const Json* ReadList(const Json& object, const char* name, std::string_view where) {
  const Json* value = Find(object, name);
  if (value && !value->is_array()) {
    Fail(Member(where, name), "expected a list, found " + Describe(*value));
  }
  return value;
}

MapEntityResource ReadResource(const Json& value, std::string_view where) {
  ExpectObject(value, where, "a resource");
  MapEntityResource resource;
  resource.id = ReadInt(value, "id", where);
  ExpectRange(resource.id, GameLevel::MIN_RESOURCE_ID, GameLevel::MAX_RESOURCE_ID,
              Member(where, "id"), "a resource id");
  resource.resourceType = ReadInt(value, "resourceType", where);
  return resource;
}

std::unique_ptr<MapEntity> ReadEntity(const Json& value, std::string_view where) {
  ExpectObject(value, where, "an entry");
  auto entity = std::make_unique<MapEntity>();
  entity->entityType = static_cast<EntityTypeEnum>(ReadInt(value, "entityType", where));
  entity->currentRotation = static_cast<PrefabRotations>(ReadInt(value, "currentRotation", where));
  entity->hasIceLayer = ReadBool(value, "hasIceLayer", where);
  entity->fruitCount = ReadInt(value, "fruitCount", where);
  entity->fruitType = ReadInt(value, "fruitType", where);
  if (const Json* resource = Find(value, "resource")) {
    entity->resource = ReadResource(*resource, Member(where, "resource"));
  }
  if (entity->entityType == EntityTypeEnum::PLANT) {
    ExpectRange(entity->fruitCount, 0, GameLevel::MAX_FRUIT_COUNT, Member(where, "fruitCount"),
                "a fruit count");
  }
  if (const Json* list = ReadList(value, "requirementList", where)) {
    const std::string listPath = Member(where, "requirementList");
    if (list->size() > GameLevel::MAX_REQUIREMENTS) {
      Fail(listPath, std::to_string(list->size()) + " requirements; at most " +
                         std::to_string(GameLevel::MAX_REQUIREMENTS) + " are allowed");
    }
    entity->requirementList.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      entity->requirementList.push_back(ReadResource((*list)[i], Element(listPath, i)));
    }
  }
  entity->x = ReadInt(value, "x", where);
  entity->z = ReadInt(value, "z", where);
  for (const auto& [name, cell] : {std::pair{"x", entity->x}, std::pair{"z", entity->z}}) {
    ExpectRange(cell, GameLevel::MIN_CELL, GameLevel::MAX_CELL, Member(where, name), "a cell");
  }
  entity->isAlienEasterEgg = ReadBool(value, "isAlienEasterEgg", where);
  return entity;
}

std::unique_ptr<GameLevel> ReadLevel(const Json& value, std::string_view where) {
  ExpectObject(value, where, "a level");
  auto level = std::make_unique<GameLevel>();
  level->biomeType = static_cast<BiomeTypeEnum>(ReadInt(value, "biomeType", where));
  level->levelCreatorName = ReadString(value, "levelCreatorName", where);
  level->levelName = ReadString(value, "levelName", where);
  level->levelShortName = ReadString(value, "levelShortName", where);
  level->mapSize = ReadInt(value, "mapSize", where);
  const std::string sizeRange = "a board side of 0 to " + std::to_string(GameLevel::MAX_MAP_SIZE);
  if (!Find(value, "mapSize")) Fail(Member(where, "mapSize"), "missing; expected " + sizeRange);
  if (level->mapSize < 0 || level->mapSize > GameLevel::MAX_MAP_SIZE) {
    Fail(Member(where, "mapSize"),
         std::to_string(level->mapSize) + " is not " + sizeRange + " cells");
  }
  level->moveCount = ReadInt(value, "moveCount", where);
  ExpectRange(level->moveCount, 0, GameLevel::MAX_MOVE_COUNT, Member(where, "moveCount"),
              "a move budget");
  if (const Json* list = ReadList(value, "mapItemList", where)) {
    const std::string listPath = Member(where, "mapItemList");
    if (list->size() > GameLevel::MAX_ENTRIES) {
      Fail(listPath, std::to_string(list->size()) + " entries; a level holds at most " +
                         std::to_string(GameLevel::MAX_ENTRIES));
    }
    level->mapItemList.reserve(list->size());
    std::map<std::pair<int32_t, int32_t>, int> perCell;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string entryPath = Element(listPath, i);
      auto entity = ReadEntity((*list)[i], entryPath);
      if (++perCell[{entity->x, entity->z}] > GameLevel::MAX_ENTRIES_PER_CELL) {
        Fail(entryPath, "more than " + std::to_string(GameLevel::MAX_ENTRIES_PER_CELL) +
                            " entries on cell " + std::to_string(entity->x) + "," +
                            std::to_string(entity->z));
      }
      level->mapItemList.push_back(std::move(entity));
    }
  }
  level->extraMoveCount = ReadInt(value, "extraMoveCount", where);
  return level;
}

OrderedJson ResourceToJson(const MapEntityResource& resource) {
  OrderedJson out = OrderedJson::object();
  out["id"] = resource.id;
  out["resourceType"] = resource.resourceType;
  return out;
}

OrderedJson EntityToJson(const MapEntity& entity) {
  OrderedJson out = OrderedJson::object();
  out["entityType"] = static_cast<int32_t>(entity.entityType);
  out["currentRotation"] = static_cast<int32_t>(entity.currentRotation);
  out["hasIceLayer"] = entity.hasIceLayer;
  out["fruitCount"] = entity.fruitCount;
  out["fruitType"] = entity.fruitType;
  // A default-constructed value is null, which Find treats as missing on reading.
  out["resource"] = entity.resource ? ResourceToJson(*entity.resource) : OrderedJson();
  // Starts as null and turns into a list at the first push_back, so an empty list is written as
  // null and reads back as empty.
  OrderedJson requirements;
  for (const MapEntityResource& resource : entity.requirementList) {
    requirements.push_back(ResourceToJson(resource));
  }
  out["requirementList"] = std::move(requirements);
  out["x"] = entity.x;
  out["z"] = entity.z;
  out["isAlienEasterEgg"] = entity.isAlienEasterEgg;
  return out;
}

}  // namespace

// Replaces what the string held. A success writes nothing to it, so callers test the return value
// and not the text.
void GameLevelJson::Report(std::string message, std::string* error) {
  if (error) {
    *error = std::move(message);
  } else {
    engine::Log::error(message);
  }
}

bool GameLevelJson::ParseDocument(std::string_view text, std::string_view source, Json& out,
                                  std::string* error) {
  std::string detail;
  if (engine::JsonText::parse(text, out, &detail)) return true;
  Report(std::string(source) + ": not valid JSON: " + detail, error);
  return false;
}

std::unique_ptr<GameLevel> GameLevelJson::FromJson(const Json& value, std::string_view source,
                                                   std::string_view where, std::string* error) {
  try {
    return ReadLevel(value, where);
  } catch (const FormatError& e) {
    std::string message(source);
    if (!e.where.empty()) message += ": " + e.where;
    Report(message + ": " + e.problem, error);
    return nullptr;
  } catch (const Json::exception& e) {
    // The checks above should leave the library nothing to throw; if one
    // slips through, it is still a bad file, not a crash.
    Report(std::string(source) + ": " + e.what(), error);
    return nullptr;
  }
}

std::unique_ptr<GameLevel> GameLevelJson::Parse(std::string_view text, std::string_view source,
                                                std::string* error) {
  if (text.size() > GameLevel::MAX_FILE_BYTES) {
    Report(std::string(source) + ": " + std::to_string(text.size()) +
               " bytes; a level file holds at most " + std::to_string(GameLevel::MAX_FILE_BYTES),
           error);
    return nullptr;
  }
  Json document;
  if (!ParseDocument(text, source, document, error)) return nullptr;
  return FromJson(document, source, "", error);
}

OrderedJson GameLevelJson::ToJson(const GameLevel& level) {
  OrderedJson out = OrderedJson::object();
  out["biomeType"] = static_cast<int32_t>(level.biomeType);
  out["levelCreatorName"] = level.levelCreatorName;
  out["levelName"] = level.levelName;
  out["levelShortName"] = level.levelShortName;
  out["mapSize"] = level.mapSize;
  out["moveCount"] = level.moveCount;
  // Made a list from the start, unlike requirementList, so an empty board is written as [] and not
  // null.
  OrderedJson entries = OrderedJson::array();
  for (const auto& entity : level.mapItemList) {
    // Empty pointers are skipped, so the list written can be shorter than mapItemList.
    if (entity) entries.push_back(EntityToJson(*entity));
  }
  out["mapItemList"] = std::move(entries);
  out["extraMoveCount"] = level.extraMoveCount;
  return out;
}

std::string GameLevelJson::Write(const GameLevel& level, int indent) {
  // Names typed in the editor may hold broken UTF-8; never throw for that.
  return ToJson(level).dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace tarsel
