#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/GameLevelJson.h"
#include "game/level/GameLevelResponseJsonParser.h"
#include "tests/game/level/LevelFixtures.h"

namespace tarsel {
namespace {

using testing_levels::ReadLevelFixture;
using T = EntityTypeEnum;

// The name doubles as the source label in error messages. A failed parse is only recorded here, so
// callers stop with ASSERT_TRUE before they use the pointer.
std::unique_ptr<GameLevel> ParseFixture(const std::string& name) {
  std::string error;
  auto level = GameLevelJson::Parse(ReadLevelFixture(name), name, &error);
  EXPECT_TRUE(level) << error;
  return level;
}

TEST(GameLevelJsonTest, ReadsEveryMemberOfASmallLevel) {
  const auto level = ParseFixture("light_mirror_plant.json");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->biomeType, BiomeTypeEnum::DEFAULT);
  EXPECT_EQ(level->levelCreatorName, "Ada");
  EXPECT_EQ(level->levelName, "First Light");
  EXPECT_EQ(level->levelShortName, "lvl_1");
  EXPECT_EQ(level->GetMapSize(), 5);
  EXPECT_EQ(level->moveCount, 3);
  EXPECT_EQ(level->extraMoveCount, 5);
  ASSERT_EQ(level->mapItemList.size(), 3u);

  const MapEntity& lens = *level->mapItemList[0];
  EXPECT_EQ(lens.entityType, T::LENS);
  EXPECT_EQ(lens.currentRotation, PrefabRotations::A90);
  // The resource is optional: it has to be present before the next lines read through it, and the
  // mirror below has none.
  ASSERT_TRUE(lens.resource);
  EXPECT_EQ(lens.resource->id, 2);
  EXPECT_EQ(lens.resource->resourceIndicator, nullptr);
  EXPECT_TRUE(lens.requirementList.empty());
  EXPECT_EQ(lens.x, 0);
  EXPECT_EQ(lens.z, 2);

  const MapEntity& mirror = *level->mapItemList[1];
  EXPECT_EQ(mirror.entityType, T::MIRROR);
  EXPECT_FLOAT_EQ(mirror.GetRotationAngle(), 135.0f);
  EXPECT_FALSE(mirror.resource);
  EXPECT_TRUE(mirror.isAlienEasterEgg);
  EXPECT_EQ(mirror.x, 4);

  const MapEntity& plant = *level->mapItemList[2];
  EXPECT_EQ(plant.entityType, T::PLANT);
  EXPECT_TRUE(plant.hasIceLayer);
  EXPECT_EQ(plant.fruitCount, 2);
  EXPECT_EQ(plant.fruitType, 3);
  ASSERT_EQ(plant.requirementList.size(), 1u);
  EXPECT_EQ(plant.requirementList[0].id, 2);
  EXPECT_EQ(plant.requirementList[0].resourceType, MapEntityResource::TYPE_LIGHT);
  EXPECT_EQ(plant.x, 4);
  EXPECT_EQ(plant.z, 4);
}

TEST(GameLevelJsonTest, MissingMembersTakeTheirDefaults) {
  const auto level = ParseFixture("gaps_and_stars.json");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->biomeType, BiomeTypeEnum::DEFAULT);
  EXPECT_EQ(level->levelCreatorName, "");
  EXPECT_EQ(level->extraMoveCount, 0);
  // With the DEFAULT type, the number in the short name picks the folder; 100 to 199 means desert.
  EXPECT_EQ(level->GetBiomePath(), "_TarselContent/XPrefabs/InGame/biomes/desert/");

  int gaps = 0, stars = 0;
  for (const auto& e : level->mapItemList) {
    // A bool adds 0 or 1. One entry can count in both totals, since type 2 is a gap and a star at
    // once.
    gaps += e->HasGap();
    stars += e->IsStar();
  }
  EXPECT_EQ(gaps, 3);
  EXPECT_EQ(stars, 3);

  const MapEntity& gap = *level->mapItemList[0];
  EXPECT_EQ(gap.currentRotation, PrefabRotations::A0);
  EXPECT_FALSE(gap.hasIceLayer);
  EXPECT_FALSE(gap.resource);
  EXPECT_TRUE(gap.requirementList.empty());

  const MapEntity& gapStar = *level->mapItemList[2];
  ASSERT_EQ(gapStar.requirementList.size(), 2u);
  EXPECT_EQ(gapStar.requirementList[1].id, 12);
  EXPECT_EQ(gapStar.requirementList[1].resourceType, MapEntityResource::TYPE_WATER);
  // A source's own resource may leave its kind out.
  EXPECT_EQ(level->mapItemList[6]->resource->id, 12);
  EXPECT_EQ(level->mapItemList[6]->resource->resourceType, 0);
}

TEST(GameLevelJsonTest, EveryTypeIsKeptIncludingUnknownOnes) {
  const auto level = ParseFixture("every_type_8x8.json");
  ASSERT_TRUE(level);
  std::vector<int> types;
  for (const auto& e : level->mapItemList)
    types.push_back(static_cast<int>(e->entityType));
  // The order is that of the file. 77 is not a known type, yet its number survives and the entry
  // is neither dropped nor replaced.
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 10, 20, 21, 22, 29, 30, 31, 32, 40, 41, 42, 50, 51,
                                     100, 77}));
  const MapEntity& unknown = *level->mapItemList.back();
  // An unknown type falls back to a template directly under biomes/, not in the level's own folder
  // where the lens below finds its template.
  EXPECT_EQ(unknown.GetEntityTypePath(level->GetBiomePath()),
            "_TarselContent/XPrefabs/InGame/biomes/entityUnkown");
  EXPECT_EQ(level->mapItemList[4]->GetEntityTypePath(level->GetBiomePath()),
            "_TarselContent/XPrefabs/InGame/biomes/winter/entityLens");
}

// Odd but playable files load: an empty board builds only its corner walls,
// and entries off the board are placed where their coordinates say.
TEST(GameLevelJsonTest, OddButPlayableFilesLoad) {
  struct Case {
    const char* file;
    int32_t mapSize;
    size_t entries;
  };
  const Case cases[] = {
      {"map_size_zero.json", 0, 0},
      {"entry_outside.json", 5, 4},
      {"entry_row_negative.json", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto level =
        GameLevelJson::Parse(ReadLevelFixture(std::string("malformed/") + c.file), c.file, &error);
    ASSERT_NE(level, nullptr) << error;
    // A side of 0 is the lower end of the allowed range, and the entry counts show that nothing is
    // dropped for lying off the board.
    EXPECT_EQ(level->mapSize, c.mapSize);
    EXPECT_EQ(level->mapItemList.size(), c.entries);
  }
}

// Each malformed file is refused with a message naming the file, the member
// and the problem.
TEST(GameLevelJsonTest, MalformedFilesNameTheProblem) {
  struct Case {
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      {"top_level_list.json", "expected a level object, found a list"},
      {"map_size_text.json", "mapSize: expected an integer, found string \"big\""},
      {"map_size_huge.json", "mapSize: 65 is not a board side of 0 to 16 cells"},
      {"map_size_missing.json", "mapSize: missing; expected a board side of 0 to 16"},
      {"move_count_fraction.json", "moveCount: expected an integer, found number 2.5"},
      {"move_count_overflow.json", "moveCount: 3000000000 does not fit a 32-bit integer"},
      {"level_name_number.json", "levelName: expected a string, found number 12"},
      {"item_list_object.json", "mapItemList: expected a list, found an object"},
      {"entry_not_object.json", "mapItemList[1]: expected an entry object, found number 7"},
      {"ice_flag_number.json",
       "mapItemList[0].hasIceLayer: expected true or false, found number 1"},
      {"resource_list.json", "mapItemList[0].resource: expected a resource object, found a list"},
      {"requirement_null.json",
       "mapItemList[0].requirementList[1]: expected a resource object, found null"},
      {"entity_type_name.json",
       "mapItemList[0].entityType: expected an integer, found string \"MIRROR\""},
  };
  for (const Case& c : cases) {
    const std::string source = std::string("malformed/") + c.file;
    std::string error;
    EXPECT_EQ(GameLevelJson::Parse(ReadLevelFixture(source), source, &error), nullptr) << c.file;
    EXPECT_EQ(error, source + ": " + c.expected);
  }
}

TEST(GameLevelJsonTest, TextThatIsNotJsonIsRefusedWithItsPosition) {
  for (const char* file : {"malformed/not_json.json", "malformed/empty.json"}) {
    std::string error;
    EXPECT_EQ(GameLevelJson::Parse(ReadLevelFixture(file), file, &error), nullptr);
    // rfind with position 0 can match only at the beginning, so a result of 0 means that the
    // message starts with this text. Of the remainder, just the line number is checked.
    EXPECT_EQ(error.rfind(std::string(file) + ": not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(GameLevelJsonTest, WriterRoundTripsEveryField) {
  GameLevel level;
  level.biomeType = BiomeTypeEnum::LAVA;
  // The quotes have to be escaped by the writer, and the non-ASCII letter in levelName has to
  // survive, for both names to come back equal.
  level.levelCreatorName = "Cy \"the\" maker";
  level.levelName = "Über";
  level.levelShortName = "lvl_77";
  level.mapSize = 4;
  level.moveCount = 11;
  level.extraMoveCount = 6;
  auto lens = MapEntity::CreateInstance(T::LENS);
  lens->currentRotation = PrefabRotations::A225;
  lens->resource = MapEntityResource::CreateInstance(4);
  lens->x = 3;
  lens->z = 1;
  auto plant = MapEntity::CreateInstance(T::PLANT);
  plant->hasIceLayer = true;
  plant->fruitCount = 2;
  plant->fruitType = 9;
  plant->requirementList = {MapEntityResource::CreateInstance(4),
                            MapEntityResource::CreateInstance(15)};
  // CreateInstance gives the light type, so the second requirement is switched to water to show
  // that the type is kept for each requirement separately.
  plant->requirementList[1].resourceType = MapEntityResource::TYPE_WATER;
  plant->isAlienEasterEgg = true;
  plant->x = 0;
  plant->z = 3;
  // After the two moves lens and plant are null, so the comparisons at the end reach the records
  // through level.mapItemList.
  level.mapItemList.push_back(std::move(lens));
  level.mapItemList.push_back(std::move(plant));

  std::string error;
  const auto back = GameLevelJson::Parse(GameLevelJson::Write(level, 2), "written", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->biomeType, level.biomeType);
  EXPECT_EQ(back->levelCreatorName, level.levelCreatorName);
  EXPECT_EQ(back->levelName, level.levelName);
  EXPECT_EQ(back->levelShortName, level.levelShortName);
  EXPECT_EQ(back->mapSize, level.mapSize);
  EXPECT_EQ(back->moveCount, level.moveCount);
  EXPECT_EQ(back->extraMoveCount, level.extraMoveCount);
  ASSERT_EQ(back->mapItemList.size(), 2u);
  // Both sides are dereferenced to compare the records by value; the pointers differ, as the
  // parser makes its own records.
  EXPECT_EQ(*back->mapItemList[0], *level.mapItemList[0]);
  EXPECT_EQ(*back->mapItemList[1], *level.mapItemList[1]);
}

TEST(GameLevelJsonTest, WriterKeepsFieldOrderAndReadsBackFixtures) {
  const auto level = ParseFixture("every_type_8x8.json");
  ASSERT_TRUE(level);
  // ordered_json keeps members in insertion order, where plain nlohmann::json would sort them by
  // key and hide the order the writer chose.
  const nlohmann::ordered_json written = GameLevelJson::ToJson(*level);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"biomeType", "levelCreatorName", "levelName",
                                            "levelShortName", "mapSize", "moveCount", "mapItemList",
                                            "extraMoveCount"}));
  keys.clear();
  for (const auto& [key, value] : written["mapItemList"][0].items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"entityType", "currentRotation", "hasIceLayer",
                                            "fruitCount", "fruitType", "resource",
                                            "requirementList", "x", "z", "isAlienEasterEgg"}));

  const auto back = GameLevelJson::Parse(written.dump(), "written");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->mapItemList.size(), level->mapItemList.size());
  for (size_t i = 0; i < level->mapItemList.size(); ++i) {
    EXPECT_EQ(*back->mapItemList[i], *level->mapItemList[i]) << "entry " << i;
  }
}

TEST(GameLevelResponseJsonParserTest, ReadsEveryLevelOfABundle) {
  // Two whole level files are spliced into one list, so an element of a bundle has the same form
  // as a level file of its own.
  const std::string bundle = "{\"gameLevelList\": [" + ReadLevelFixture("light_mirror_plant.json") +
                             "," + ReadLevelFixture("every_type_8x8.json") + "]}";
  std::string error;
  const auto response = GameLevelResponseJsonParser::parseLevelsFromJson(bundle, &error);
  ASSERT_TRUE(response) << error;
  ASSERT_EQ(response->gameLevelList.size(), 2u);
  EXPECT_EQ(response->gameLevelList[0]->levelName, "First Light");
  EXPECT_EQ(response->gameLevelList[1]->GetMapSize(), 8);
  EXPECT_EQ(response->gameLevelList[1]->mapItemList.size(), 18u);

  // A bundle without gameLevelList is valid and gives a response with an empty list, not null.
  const auto empty = GameLevelResponseJsonParser::parseLevelsFromJson("{}", &error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->gameLevelList.empty());
}

TEST(GameLevelResponseJsonParserTest, OneBadLevelFailsTheBundleAndIsNamed) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // The path chains bundle index, entry index and member. A level with just a mapSize is accepted,
  // so the first row's problem is the x in gameLevelList[1]. Checks on the bundle itself name only
  // the JSON type, as in "found array", while checks on a level also quote the number they found.
  const Case cases[] = {
      {"{\"gameLevelList\": [{\"mapSize\": 3}, {\"mapSize\": 3, \"mapItemList\": [{\"x\": 1.5}]}]}",
       "pack: gameLevelList[1].mapItemList[0].x: expected an integer, found number 1.5"},
      {"{\"gameLevelList\": [{\"mapSize\": 3}, 4]}",
       "pack: gameLevelList[1]: expected a level object, found number 4"},
      {"{\"gameLevelList\": 4}", "pack: gameLevelList: expected a list, found number"},
      {"[]", "pack: expected a bundle object, found array"},
  };
  for (const Case& c : cases) {
    std::string error;
    // "pack" is the source label that heads each message. The result is null even where the first
    // level of the bundle is good, so callers get no partial response.
    EXPECT_EQ(GameLevelResponseJsonParser::parseLevelsFromJson(c.json, &error, "pack"), nullptr);
    EXPECT_EQ(error, c.expected);
  }
}

}  // namespace
}  // namespace tarsel
