#include "game/devtools/MapBuilderDorrickParser.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/level/EntityTypeEnum.h"

namespace tarsel {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

// Largest s with s * s <= n.
int32_t SideFor(size_t n) {
  size_t s = 0;
  while ((s + 1) * (s + 1) <= n)
    ++s;
  return static_cast<int32_t>(s);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string TokenName(size_t index, std::string_view token) {
  return "token " + std::to_string(index + 1) + " " + Quoted(token);
}

void Report(std::string message, std::string* error) {
  if (error) {
    *error = std::move(message);
  } else {
    engine::Log::error(message);
  }
}

// Digits one requirement each, in order; false when a character is not a digit.
bool ReadKinds(std::string_view digits, int32_t offset, int32_t resourceType,
               std::vector<MapEntityResource>& out) {
  for (char c : digits) {
    if (!IsDigit(c)) return false;
    MapEntityResource resource = MapEntityResource::CreateInstance(offset + (c - '0'));
    resource.resourceType = resourceType;
    out.push_back(resource);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::unique_ptr<MapEntity>>> MapBuilderDorrickParser::GetMapEntities(
    std::string_view input, std::string* error) {
  totalPlantCount = totalLightCount = totalWaterCount = 0;
  currentLightSourceCount = currentWaterSourceCount = 0;
  mapSize = 0;
  warnings.clear();
  if (error) error->clear();

  // A grid pasted from a file or a terminal brings its line end along.
  if (input.ends_with("\r\n")) {
    input.remove_suffix(2);
  } else if (input.ends_with('\n')) {
    input.remove_suffix(1);
  }
  if (input.empty()) return std::nullopt;

  std::vector<std::string_view> tokens;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && !IsSeparator(input[i])) continue;
    tokens.push_back(input.substr(start, i - start));
    start = i + 1;
  }
  for (size_t k = 0; k < tokens.size(); ++k) {
    const std::string_view token = tokens[k];
    if (token.empty()) {
      Report("token " + std::to_string(k + 1) +
                 " is empty: tokens are separated by single spaces, with none at either end",
             error);
      return std::nullopt;
    }
    for (char c : token) {
      if (IsControl(c)) {
        Report(TokenName(k, token) +
                   " holds a line break or other control character: the grid is one line",
               error);
        return std::nullopt;
      }
    }
    if (token[0] == ENT_PLANT) ++totalPlantCount;
    if (token[0] == ENT_LENS) ++totalLightCount;
    if (token[0] == ENT_WATER) ++totalWaterCount;
  }

  const int32_t side = SideFor(tokens.size());
  const size_t cells = static_cast<size_t>(side) * static_cast<size_t>(side);
  if (tokens.size() > cells) {
    const std::string board = std::to_string(side) + " x " + std::to_string(side);
    Report(TokenName(cells, tokens[cells]) + " lies past the last cell: " +
               std::to_string(tokens.size()) + " tokens make a " + board + " board of " +
               std::to_string(cells) + " cells (a board takes a square number of tokens)",
           error);
    return std::nullopt;
  }
  mapSize = side;

  std::vector<std::unique_ptr<MapEntity>> entities;
  entities.reserve(tokens.size());
  for (size_t k = 0; k < tokens.size(); ++k) {
    tokenName_ = TokenName(k, tokens[k]);
    std::string problem;
    std::unique_ptr<MapEntity> entity = ParseEntity(tokens[k], &problem);
    if (!entity) {
      Report(problem, error);
      mapSize = 0;
      return std::nullopt;
    }
    entity->z = static_cast<int32_t>(k / static_cast<size_t>(side));
    entity->x = side - 1 - static_cast<int32_t>(k % static_cast<size_t>(side));
    entities.push_back(std::move(entity));
  }
  tokenName_.clear();
  return entities;
}

std::unique_ptr<MapEntity> MapBuilderDorrickParser::ParseEntity(std::string_view token,
                                                                std::string* error) {
  const std::string name = tokenName_.empty() ? "token " + Quoted(token) : tokenName_;
  if (token.empty()) {
    Report(name + " is empty", error);
    return nullptr;
  }
  // "IS" is the stone under an ice layer: an I before a token is its ice.
  // Read in a loop, so a token of a million I's cannot exhaust the stack.
  bool underIce = false;
  while (token.size() > 1 && token[0] == ENT_ICE) {
    token.remove_prefix(1);
    underIce = true;
  }
  const char letter = token[0];
  if (!IsLetter(letter)) {
    Report(name + " does not begin with an entity letter", error);
    return nullptr;
  }
  const std::string_view rest = token.substr(1);

  auto entity = std::make_unique<MapEntity>();
  switch (letter) {
    case ENT_NONE:
      entity->entityType = EntityTypeEnum::NONE;
      entity->currentRotation = ParseEntityRotation(rest);
      break;
    case ENT_GAP:
      entity->entityType = EntityTypeEnum::GAP;
      break;
    case ENT_PLANT:
      entity->entityType = EntityTypeEnum::PLANT;
      entity->fruitCount = totalPlantCount < 2 ? FRUIT_COUNT_SINGLE : FRUIT_COUNT_MANY;
      entity->requirementList = ParseEntityRequirementList(rest);
      break;
    case ENT_STAR:
      // "BG1" is the star over a gap; any G in the token makes it one.
      if (token.find(ENT_GAP) != std::string_view::npos) {
        entity->entityType = EntityTypeEnum::GAP_STAR;
        entity->requirementList = ParseEntityRequirementList(token.substr(2));
      } else {
        entity->entityType = EntityTypeEnum::STAR;
        entity->requirementList = ParseEntityRequirementList(rest);
      }
      break;
    case ENT_LENS:
    case ENT_WATER: {
      const bool isWater = letter == ENT_WATER;
      entity->entityType = isWater ? EntityTypeEnum::WATER_SOURCE : EntityTypeEnum::LENS;
      entity->resource = ParseEntityResource(token, isWater);
      if (!entity->resource) {
        Report(name + ": a " + (isWater ? "water" : "light") +
                   " source needs its kind digit right after the letter",
               error);
        return nullptr;
      }
      entity->currentRotation = ParseEntityRotation(rest);
      (isWater ? currentWaterSourceCount : currentLightSourceCount)++;
      break;
    }
    case ENT_MIRROR:
    case ENT_PRISM:
    case ENT_OBSIDIAN:
    case ENT_HALF_OBS:
    case ENT_STONE:
    case ENT_WOOD: {
      static constexpr std::pair<char, EntityTypeEnum> kRotatable[] = {
          {ENT_MIRROR, EntityTypeEnum::MIRROR},     {ENT_PRISM, EntityTypeEnum::PRISM},
          {ENT_OBSIDIAN, EntityTypeEnum::OBSIDIAN}, {ENT_HALF_OBS, EntityTypeEnum::OBSIDIAN_HALF},
          {ENT_STONE, EntityTypeEnum::STONE},       {ENT_WOOD, EntityTypeEnum::WOOD}};
      for (const auto& [c, type] : kRotatable)
        if (c == letter) entity->entityType = type;
      entity->currentRotation = ParseEntityRotation(rest);
      break;
    }
    case ENT_ICE:
      entity->entityType = EntityTypeEnum::ICE;
      break;
    default:
      warnings.push_back(name + ": no entity has the letter " + std::string(1, letter) +
                         "; read as entity type -1");
      entity->entityType = static_cast<EntityTypeEnum>(-1);
      break;
  }
  if (underIce) entity->hasIceLayer = true;
  return entity;
}

std::optional<MapEntityResource> MapBuilderDorrickParser::ParseEntityResource(
    std::string_view token, bool isWater) {
  if (token.size() < 2) return std::nullopt;
  int32_t kind = 0;
  if (IsDigit(token[1])) {
    kind = token[1] - '0';
  } else {
    warnings.push_back((tokenName_.empty() ? "token " + Quoted(token) : tokenName_) + ": " +
                       Quoted(token.substr(1, 1)) + " is not a kind digit; read as kind 0");
  }
  MapEntityResource resource = MapEntityResource::CreateInstance(isWater ? 10 + kind : kind);
  resource.resourceType = isWater ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT;
  return resource;
}

std::vector<MapEntityResource> MapBuilderDorrickParser::ParseEntityRequirementList(
    std::string_view token) {
  // Lights, then after a comma waters; a part after a second comma is ignored.
  const size_t comma = token.find(',');
  const std::string_view lights = token.substr(0, comma);
  std::string_view waters;
  if (comma != std::string_view::npos) {
    waters = token.substr(comma + 1);
    waters = waters.substr(0, waters.find(','));
  }
  std::vector<MapEntityResource> list;
  if (ReadKinds(lights, 0, MapEntityResource::TYPE_LIGHT, list) &&
      ReadKinds(waters, 10, MapEntityResource::TYPE_WATER, list)) {
    if (list.empty()) {
      warnings.push_back((tokenName_.empty() ? "token" : tokenName_) +
                         " lists no requirement: it needs nothing");
    }
    return list;
  }
  warnings.push_back((tokenName_.empty() ? "token" : tokenName_) + ": requirements " +
                     Quoted(token) + " are not digits (lights, then a comma and waters); " +
                     "read as light 0");
  return {MapEntityResource::CreateInstance(0)};
}

PrefabRotations MapBuilderDorrickParser::ParseEntityRotation(std::string_view rest) {
  const bool d = rest.find('D') != std::string_view::npos;
  const bool u = rest.find('U') != std::string_view::npos;
  const bool l = rest.find('L') != std::string_view::npos;
  const bool r = rest.find('R') != std::string_view::npos;
  if (l) return d ? PrefabRotations::A45 : u ? PrefabRotations::A135 : PrefabRotations::A90;
  if (r) return u ? PrefabRotations::A225 : d ? PrefabRotations::A315 : PrefabRotations::A270;
  return u ? PrefabRotations::A180 : PrefabRotations::A0;
}

}  // namespace tarsel
