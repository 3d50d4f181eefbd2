#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/GameLevel.h"
#include "game/level/GameLevelJson.h"
#include "game/level/GameLevelResponseJsonParser.h"

namespace tarsel {
namespace {

std::string Repeat(const std::string& item, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i)
    out += (i ? "," : "") + item;
  return out;
}

std::string Level(const std::string& members, const std::string& items = "") {
  return R"({"mapSize":5,"moveCount":4,"mapItemList":[)" + items + "]" +
         (members.empty() ? "" : "," + members) + "}";
}

const std::string kPlant = R"({"entityType":10,"x":1,"z":1,"requirementList":[{"id":0}]})";

// Files the reader used to take (or die on), each refused with a message that
// names the member and the limit: numbers no double holds, and sizes that
// would make the board take minutes or gigabytes to build.
TEST(LevelLimitsTest, HostileFilesAreRefusedWithTheReason) {
  struct Case {
    std::string name;
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"huge number in an unknown member", Level(R"("junk":1e400)"), "number overflow"},
      {"huge negative number in an entry", Level("", R"({"entityType":20,"other":-1e400})"),
       "number overflow"},
      {"5000-digit integer", Level(R"("junk":)" + std::string(5000, '7')), "number overflow"},
      {"deep nesting", Level(R"("junk":)" + std::string(200, '[') + std::string(200, ']')),
       "nested more than 128 levels deep"},
      {"board side", R"({"mapSize":17})", "mapSize: 17 is not a board side of 0 to 16 cells"},
      {"entries", Level("", Repeat(R"({"entityType":0,"x":0,"z":0})", 257)),
       "mapItemList: 257 entries; a level holds at most 256"},
      {"stacked on one cell", Level("", Repeat(R"({"entityType":20,"x":2,"z":3})", 5)),
       "mapItemList[4]: more than 4 entries on cell 2,3"},
      {"fruit", Level("", R"({"entityType":10,"fruitCount":2147483647})"),
       "mapItemList[0].fruitCount: 2147483647 is not a fruit count of 0 to 20"},
      {"negative fruit", Level("", R"({"entityType":10,"fruitCount":-1})"),
       "mapItemList[0].fruitCount: -1 is not a fruit count of 0 to 20"},
      {"requirements",
       Level("", R"({"entityType":100,"requirementList":[)" + Repeat(R"({"id":1})", 17) + "]}"),
       "mapItemList[0].requirementList: 17 requirements; at most 16"},
      {"move budget", R"({"mapSize":3,"moveCount":2147483647})",
       "moveCount: 2147483647 is not a move budget of 0 to 999"},
      {"negative move budget", R"({"mapSize":3,"moveCount":-3})",
       "moveCount: -3 is not a move budget of 0 to 999"},
      {"resource id", Level("", R"({"entityType":20,"resource":{"id":-2147483648}})"),
       "mapItemList[0].resource.id: -2147483648 is not a resource id of -1000 to 1000"},
      {"far-off cell", Level("", R"({"entityType":21,"x":2147483647})"),
       "mapItemList[0].x: 2147483647 is not a cell of -16 to 31"},
      {"file size", Level(R"("levelName":")" + std::string(GameLevel::MAX_FILE_BYTES, 'a') + "\""),
       "a level file holds at most 262144"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(GameLevelJson::Parse(c.text, "hostile", &error), nullptr);
    EXPECT_EQ(error.rfind("hostile: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Right at each limit a file still loads, so the limits refuse only what is
// past them.
TEST(LevelLimitsTest, FilesAtTheLimitsLoad) {
  const std::string full = R"({"mapSize":16,"moveCount":999,"mapItemList":[)" +
                           Repeat(R"({"entityType":20,"x":-16,"z":31})", 4) + "," +
                           R"({"entityType":10,"fruitCount":20,"requirementList":[)" +
                           Repeat(R"({"id":1})", 16) + "]}," +
                           Repeat(R"({"entityType":0,"x":3,"z":3})", 4) + "]}";
  std::string error;
  const auto level = GameLevelJson::Parse(full, "full", &error);
  ASSERT_NE(level, nullptr) << error;
  EXPECT_EQ(level->mapItemList.size(), 9u);
  EXPECT_EQ(level->mapItemList[4]->fruitCount, 20);
  EXPECT_EQ(level->moveCount, 999);
}

// A bundle of levels goes through the same reader.
TEST(LevelLimitsTest, ABundleWithAHugeNumberIsRefused) {
  std::string error;
  const auto bundle = GameLevelResponseJsonParser::parseLevelsFromJson(
      R"({"gameLevelList":[{"mapSize":3,"x":1e999}]})", &error, "bundle");
  EXPECT_FALSE(bundle);
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

}  // namespace
}  // namespace tarsel
