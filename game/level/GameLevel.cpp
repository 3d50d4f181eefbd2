/*
 * Works out a level's number from its short name and the template folder from its biome.
 * GetBiomePath uses the biome's own folder where there is one and otherwise turns to
 * GetLevelIndexRelatedBiome, which picks by the number from GetLevelIndex. Nothing is cached, so a
 * bad short name is logged again at each call that needs the number.
 */
#include "game/level/GameLevel.h"

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "game/kit/XConst.h"

namespace tarsel {

int32_t GameLevel::GetLevelIndex() const {
  // Strictly longer, so the tail has at least one character and front() is valid; the prefix
  // letters themselves are not compared.
  if (levelShortName.size() > SHORT_NAME_PREFIX_LENGTH) {
    const std::string_view tail = std::string_view(levelShortName).substr(SHORT_NAME_PREFIX_LENGTH);
    // Digits only: from_chars alone would also take a sign.
    if (tail.front() >= '0' && tail.front() <= '9') {
      int32_t value = 0;
      const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
      // Both checks are needed: "19b" stops before the end, and a number above the int32_t range
      // sets ec. "007" passes as 7.
      if (ec == std::errc() && end == tail.data() + tail.size()) return value;
    }
  }
  engine::Log::error("GameLevel: levelShortName \"" + levelShortName +
                     "\" does not end in a level number after its 4-character prefix");
  return -1;
}

std::string GameLevel::GetBiomePath() const {
  switch (biomeType) {
    case BiomeTypeEnum::FOREST:
      return std::string(XConst::PREFAB_BIOME_FOREST);
    case BiomeTypeEnum::DESERT:
      return std::string(XConst::PREFAB_BIOME_DESERT);
    case BiomeTypeEnum::WINTER:
      return std::string(XConst::PREFAB_BIOME_WINTER);
    case BiomeTypeEnum::SUMMER:
      return std::string(XConst::PREFAB_BIOME_SUMMER);
    case BiomeTypeEnum::AUTUMN:
      return std::string(XConst::PREFAB_BIOME_AUTUMN);
    case BiomeTypeEnum::LAKE:
      return std::string(XConst::PREFAB_BIOME_LAKE);
    case BiomeTypeEnum::OCEAN:
      return std::string(XConst::PREFAB_BIOME_OCEAN);
    case BiomeTypeEnum::ISLAND:
      return std::string(XConst::PREFAB_BIOME_ISLAND);
    case BiomeTypeEnum::LAVA:
      return std::string(XConst::PREFAB_BIOME_LAVA);
    case BiomeTypeEnum::SKY:
      return std::string(XConst::PREFAB_BIOME_SKY);
    case BiomeTypeEnum::SPACE:
      return std::string(XConst::PREFAB_BIOME_SPACE);
    case BiomeTypeEnum::EMPTYNESS:
      return std::string(XConst::PREFAB_BIOME_EMPTYNESS);
    // The themed biomes have no art of their own yet.
    case BiomeTypeEnum::DEFAULT:
    case BiomeTypeEnum::GREEK:
    case BiomeTypeEnum::EGYPT:
    case BiomeTypeEnum::MAYAN:
    case BiomeTypeEnum::AZTEC:
      break;
  }
  // Also reached by a biome value that matches no case, as a level file may hold one.
  return GetLevelIndexRelatedBiome();
}

std::string GameLevel::GetLevelIndexRelatedBiome() const {
  const int32_t n = GetLevelIndex();
  if (n >= 100 && n < 200) return std::string(XConst::PREFAB_BIOME_DESERT);
  if (n >= 200 && n < 300) return std::string(XConst::PREFAB_BIOME_WINTER);
  // Takes in -1 from an unreadable short name too, so such a level still gets a folder.
  return std::string(XConst::PREFAB_BIOME_FOREST);
}

}  // namespace tarsel
