/*
 * Pins down the rules of the plain level records: how rotation steps wrap, what each entity type
 * allows and which template it names, and how a level gets its number and biome folder. The last
 * two are linked: GetBiomePath uses the biome type if that names a folder, and otherwise the
 * number GetLevelIndex reads from the short name, with -1 for a name that has none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/level/GameLevel.h"
#include "game/level/MapEntity.h"
#include "game/level/MapEntityResource.h"
#include "game/level/PrefabRotationMethods.h"

namespace tarsel {
namespace {

using R = PrefabRotations;
using T = EntityTypeEnum;

TEST(PrefabRotationMethodsTest, StepsWrapBothWays) {
  struct Case {
    R from;
    int step;
    R expected;
  };
  // Eight steps make a full turn. A90 is step 2, and 2 - 3 = -1 has to become 7, which is A315;
  // the % operator of C++ alone would leave it at -1.
  const Case cases[] = {
      {R::A0, -1, R::A315},   {R::A315, +1, R::A0},   {R::A0, +1, R::A45},   {R::A45, -1, R::A0},
      {R::A135, +1, R::A180}, {R::A315, -1, R::A270}, {R::A90, -3, R::A315}, {R::A180, 0, R::A180},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefabRotationMethods::ChangeRotation(c.from, c.step), c.expected)
        << static_cast<int>(c.from) << " + " << c.step;
  }
}

TEST(MapEntityTest, RotationAngleIsFortyFiveDegreesPerStep) {
  auto entity = MapEntity::CreateInstance(T::MIRROR);
  for (auto [step, degrees] : {std::pair{R::A0, 0.0f}, {R::A135, 135.0f}, {R::A315, 315.0f}}) {
    entity->currentRotation = step;
    EXPECT_FLOAT_EQ(entity->GetRotationAngle(), degrees);
  }
}

// One row per entity type: what each query answers and which template it
// names. "B/" stands for the level's biome folder.
TEST(MapEntityTest, QueriesAndTemplatePathPerType) {
  const std::string kBiomes = "_TarselContent/XPrefabs/InGame/biomes/";
  struct Case {
    int type;
    bool gap, star, water, requirements, moved, movedByPlayer, rotated;
    std::string path;
  };
  // The columns do not follow from each other: type 50 can be moved but not by the player, and
  // type 100 is a star without the gap of type 2. 3, 77 and -5 are unknown and answer no to each
  // query; 3 lies between known types, so being in range is not enough. Types 10 to 32 take their
  // template from the level's folder, the other rows from biomes/ itself.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, kBiomes + "entityNone"},
      {1, 1, 0, 0, 0, 0, 0, 0, kBiomes + "mapWall"},
      {2, 1, 1, 0, 1, 0, 0, 0, kBiomes + "entityStar"},
      {10, 0, 0, 0, 1, 0, 0, 0, "B/entityPlant"},
      {20, 0, 0, 0, 0, 0, 0, 1, "B/entityLens"},
      {21, 0, 0, 0, 0, 0, 0, 1, "B/entityMirror"},
      {22, 0, 0, 0, 0, 0, 0, 0, "B/entityPrism"},
      {29, 0, 0, 0, 0, 0, 0, 0, "B/entityHalfObisidian"},
      {30, 0, 0, 0, 0, 0, 0, 0, "B/entityObisidian"},
      {31, 0, 0, 0, 0, 1, 1, 0, "B/entityStone"},
      {32, 0, 0, 0, 0, 1, 1, 0, "B/entityWood"},
      {40, 0, 0, 1, 0, 0, 0, 0, kBiomes + "water"},
      {41, 0, 0, 1, 0, 0, 0, 0, kBiomes + "water"},
      {42, 0, 0, 1, 0, 0, 0, 0, kBiomes + "water"},
      {50, 0, 0, 0, 0, 1, 0, 0, kBiomes + "layerIce"},
      {51, 0, 0, 0, 0, 0, 0, 0, kBiomes + "layerFire"},
      {100, 0, 1, 0, 1, 0, 0, 0, kBiomes + "entityStar"},
      {3, 0, 0, 0, 0, 0, 0, 0, kBiomes + "entityUnkown"},
      {77, 0, 0, 0, 0, 0, 0, 0, kBiomes + "entityUnkown"},
      {-5, 0, 0, 0, 0, 0, 0, 0, kBiomes + "entityUnkown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entityType " + std::to_string(c.type));
    const auto e = MapEntity::CreateInstance(static_cast<T>(c.type));
    EXPECT_TRUE(e->IsEntityType(static_cast<T>(c.type)));
    EXPECT_EQ(e->HasGap(), c.gap);
    EXPECT_EQ(e->IsStar(), c.star);
    EXPECT_EQ(e->IsWater(), c.water);
    EXPECT_EQ(e->HasRequirementList(), c.requirements);
    EXPECT_EQ(e->CanBeMoved(), c.moved);
    EXPECT_EQ(e->CanBeMovedByPlayer(), c.movedByPlayer);
    EXPECT_EQ(e->CanBeRotated(), c.rotated);
    EXPECT_EQ(e->GetEntityTypePath("B/"), c.path);
  }
}

TEST(MapEntityTest, CreatedRecordsStartAtTheirDefaults) {
  const auto e = MapEntity::CreateInstance(T::LENS);
  // A default-made record with just the type set must equal what CreateInstance returns, so a
  // start value that differs between the two shows up here.
  MapEntity expected;
  expected.entityType = T::LENS;
  EXPECT_EQ(*e, expected);
  EXPECT_FALSE(e->IsEntityType(T::MIRROR));
  // The setter returns the record itself and not a copy, so calls can be chained.
  EXPECT_EQ(&e->SetHasIceLayer(true), e.get());
  EXPECT_TRUE(e->hasIceLayer);
  EXPECT_FALSE(e->SetHasIceLayer(false).hasIceLayer);

  int stand_in = 0;  // any address will do for an indicator nobody dereferences
  auto* indicator = reinterpret_cast<ResourceIndicator*>(&stand_in);
  const MapEntityResource r = MapEntityResource::CreateInstance(7, indicator);
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.resourceType, MapEntityResource::TYPE_LIGHT);
  EXPECT_EQ(r.resourceIndicator, indicator);
  EXPECT_EQ(MapEntityResource::CreateInstance(4).resourceIndicator, nullptr);
  EXPECT_EQ(MapEntityResource::CreateInstance().id, 0);
}

TEST(GameLevelTest, LevelIndexIsTheNumberAfterTheFourCharacterPrefix) {
  struct Case {
    const char* shortName;
    int expected;
  };
  // Everything after the fourth character must be digits that fit an int. The prefix itself is not
  // checked, so "abcd250" gives 250, and "lvl_007" gives 7. The rows with a sign or a space matter
  // because std::stoi would accept "+3", "-3" and " 3".
  const Case cases[] = {
      {"lvl_19", 19}, {"lvl_1", 1},   {"abcd250", 250},        {"lvl_007", 7},  {"lvl_", -1},
      {"lvl", -1},    {"", -1},       {"lvl_x", -1},           {"lvl_12a", -1}, {"lvl_-3", -1},
      {"lvl_+3", -1}, {"lvl_ 3", -1}, {"lvl_99999999999", -1},
  };
  for (const Case& c : cases) {
    GameLevel level;
    level.levelShortName = c.shortName;
    engine::LogCapture log;
    EXPECT_EQ(level.GetLevelIndex(), c.expected) << '"' << c.shortName << '"';
    // The quoted name must be logged exactly when the result is -1, so a good name must not appear
    // in the log.
    EXPECT_EQ(log.contains(std::string("\"") + c.shortName + "\""), c.expected == -1)
        << '"' << c.shortName << '"';
  }
}

TEST(GameLevelTest, BiomeFolderFromTypeOrLevelNumber) {
  const std::string kBiomes = "_TarselContent/XPrefabs/InGame/biomes/";
  struct Case {
    int biomeType;
    const char* shortName;
    std::string folder;
  };
  // Types 1 to 12 name a folder and ignore the level number: 12 with level 250 gives emptyness/,
  // not winter/. The others, 0, -1, 13, 14, 16 and 99, go by the number: 100 to 199 is desert, 200
  // to 299 winter, and the remaining rows forest. Levels 99, 100, 199, 200, 299 and 300 fix both
  // sides of each border.
  const Case cases[] = {
      {0, "lvl_150", kBiomes + "desert/"},  {0, "lvl_350", kBiomes + "forest/"},
      {14, "lvl_250", kBiomes + "winter/"}, {5, "lvl_150", kBiomes + "autumn/"},
      {99, "lvl_150", kBiomes + "desert/"}, {99, "lvl_5", kBiomes + "forest/"},
      {0, "lvl_99", kBiomes + "forest/"},   {0, "lvl_100", kBiomes + "desert/"},
      {0, "lvl_199", kBiomes + "desert/"},  {0, "lvl_200", kBiomes + "winter/"},
      {0, "lvl_299", kBiomes + "winter/"},  {0, "lvl_300", kBiomes + "forest/"},
      {13, "lvl_120", kBiomes + "desert/"}, {16, "lvl_220", kBiomes + "winter/"},
      {-1, "lvl_120", kBiomes + "desert/"}, {1, "lvl_150", kBiomes + "forest/"},
      {2, "lvl_5", kBiomes + "desert/"},    {3, "lvl_5", kBiomes + "winter/"},
      {4, "lvl_5", kBiomes + "summer/"},    {6, "lvl_5", kBiomes + "lake/"},
      {7, "lvl_5", kBiomes + "ocean/"},     {8, "lvl_5", kBiomes + "island/"},
      {9, "lvl_5", kBiomes + "lava/"},      {10, "lvl_5", kBiomes + "sky/"},
      {11, "lvl_5", kBiomes + "space/"},    {12, "lvl_250", kBiomes + "emptyness/"},
  };
  for (const Case& c : cases) {
    GameLevel level;
    level.biomeType = static_cast<BiomeTypeEnum>(c.biomeType);
    level.levelShortName = c.shortName;
    EXPECT_EQ(level.GetBiomePath(), c.folder) << c.biomeType << " " << c.shortName;
  }
}

TEST(GameLevelTest, BadShortNameFallsBackToTheForestFolder) {
  GameLevel level;
  level.levelShortName = "custom";
  // The capture has to exist before the call that logs. "custom" leaves "om" after its
  // four-character prefix, so the number is -1, outside the desert and winter ranges, and the
  // folder is forest.
  engine::LogCapture log;
  EXPECT_EQ(level.GetLevelIndexRelatedBiome(), "_TarselContent/XPrefabs/InGame/biomes/forest/");
  EXPECT_TRUE(log.contains("custom"));
}

}  // namespace
}  // namespace tarsel
