#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devtools/MapBuilderDorrickParser.h"

namespace tarsel {
namespace {

using T = EntityTypeEnum;

// One entry the grid must give; `needs` lists requirements as "L1 W13".
struct Entry {
  size_t index;
  T type;
  int x, z;
  int rotation = 0;
  bool ice = false;
  int fruit = 0;
  int kind = -1;  // the source's resource id; -1 for none
  const char* needs = "";
};

struct Case {
  const char* name;
  std::string grid;
  const char* error;  // part of the refusal; nullptr when the grid reads
  int side = 0;
  std::vector<Entry> entries = {};
};

std::string Needs(const MapEntity& e) {
  std::string out;
  for (const MapEntityResource& r : e.requirementList) {
    if (!out.empty()) out += ' ';
    out += (r.resourceType == MapEntityResource::TYPE_WATER ? "W" : "L") + std::to_string(r.id);
  }
  return out;
}

// A 2 x 2 board whose first token (cell 1,0) is `token`.
std::string Board4(const std::string& token) {
  return token + " N N N";
}

TEST(MapBuilderDorrickParserTest, ReadsTheGridAsItsTablesSay) {
  const std::vector<Case> cases = {
      {"nine tokens are a 3 x 3 board, first cell 2,0 and last 0,2",
       "N N N N N N N N M",
       nullptr,
       3,
       {{0, T::NONE, 2, 0}, {8, T::MIRROR, 0, 2}}},
      {"rows run from the high x down, z grows by row",
       "S O N N",
       nullptr,
       2,
       {{0, T::STONE, 1, 0}, {1, T::OBSIDIAN, 0, 0}, {3, T::NONE, 0, 1}}},
      {"ten tokens: the tenth has no cell on the 3 x 3 board", "N N N N N N N N N F1",
       "token 10 \"F1\" lies past the last cell"},
      {"three plants share out 10 fruit each",
       "F1 F2 F1 N",
       nullptr,
       2,
       {{0, T::PLANT, 1, 0, 0, false, 10, -1, "L1"},
        {1, T::PLANT, 0, 0, 0, false, 10, -1, "L2"},
        {2, T::PLANT, 1, 1, 0, false, 10, -1, "L1"}}},
      {"a lone plant gets 20 fruit",
       "F1 N N N",
       nullptr,
       2,
       {{0, T::PLANT, 1, 0, 0, false, 20, -1, "L1"}}},
      {"IL2UL is a light source of kind 2, step 3, under ice",
       Board4("IL2UL"),
       nullptr,
       2,
       {{0, T::LENS, 1, 0, 3, true, 0, 2}}},
      {"I alone is an ice block", Board4("I"), nullptr, 2, {{0, T::ICE, 1, 0}}},
      {"IS is a stone under ice", Board4("IS"), nullptr, 2, {{0, T::STONE, 1, 0, 0, true}}},
      {"II is an ice block under ice", Board4("II"), nullptr, 2, {{0, T::ICE, 1, 0, 0, true}}},
      {"any run of I's before a token is one ice layer",
       Board4(std::string(200000, 'I') + "M"),
       nullptr,
       2,
       {{0, T::MIRROR, 1, 0, 0, true}}},
      {"B1 is a star needing light 1",
       Board4("B1"),
       nullptr,
       2,
       {{0, T::STAR, 1, 0, 0, false, 0, -1, "L1"}}},
      {"BG1 is the same star over a gap",
       Board4("BG1"),
       nullptr,
       2,
       {{0, T::GAP_STAR, 1, 0, 0, false, 0, -1, "L1"}}},
      {"G is a gap", Board4("G"), nullptr, 2, {{0, T::GAP, 1, 0}}},
      {"F12,3 needs light 1, light 2 and water 13",
       Board4("F12,3"),
       nullptr,
       2,
       {{0, T::PLANT, 1, 0, 0, false, 20, -1, "L1 L2 W13"}}},
      {"B,0 needs water 10",
       Board4("B,0"),
       nullptr,
       2,
       {{0, T::STAR, 1, 0, 0, false, 0, -1, "W10"}}},
      {"a part after a second comma is ignored",
       Board4("F1,2,9"),
       nullptr,
       2,
       {{0, T::PLANT, 1, 0, 0, false, 20, -1, "L1 W12"}}},
      {"requirements that are not digits read as light 0",
       Board4("F1x"),
       nullptr,
       2,
       {{0, T::PLANT, 1, 0, 0, false, 20, -1, "L0"}}},
      {"L2UL is a light source of kind 2 turned to step 3",
       Board4("L2UL"),
       nullptr,
       2,
       {{0, T::LENS, 1, 0, 3, false, 0, 2}}},
      {"W takes kind 10 + d",
       Board4("W4R"),
       nullptr,
       2,
       {{0, T::WATER_SOURCE, 1, 0, 6, false, 0, 14}}},
      {"a kind that is not a digit reads as 0",
       Board4("LxU"),
       nullptr,
       2,
       {{0, T::LENS, 1, 0, 4, false, 0, 0}}},
      {"rotation letters, every step",
       "M MD MDL ML MUL MU MUR MR MDR MRD MLU P2 ODL HUL SR TDR",
       nullptr,
       4,
       {{0, T::MIRROR, 3, 0, 0},
        {1, T::MIRROR, 2, 0, 0},
        {2, T::MIRROR, 1, 0, 1},
        {3, T::MIRROR, 0, 0, 2},
        {4, T::MIRROR, 3, 1, 3},
        {5, T::MIRROR, 2, 1, 4},
        {6, T::MIRROR, 1, 1, 5},
        {7, T::MIRROR, 0, 1, 6},
        {8, T::MIRROR, 3, 2, 7},
        {9, T::MIRROR, 2, 2, 7},
        {10, T::MIRROR, 1, 2, 3},
        {11, T::PRISM, 0, 2, 0},
        {12, T::OBSIDIAN, 3, 3, 1},
        {13, T::OBSIDIAN_HALF, 2, 3, 3},
        {14, T::STONE, 1, 3, 6},
        {15, T::WOOD, 0, 3, 7}}},
      {"rotation letters are case-sensitive", Board4("Mul"), nullptr, 2, {{0, T::MIRROR, 1, 0, 0}}},
      {"a tab is a space", "N\tN N\tS", nullptr, 2, {{3, T::STONE, 0, 1}}},
      {"one line end at the end is the end of the line",
       "N N N S\r\n",
       nullptr,
       2,
       {{3, T::STONE, 0, 1}}},
      {"a letter of no entity is type -1",
       Board4("X"),
       nullptr,
       2,
       {{0, static_cast<T>(-1), 1, 0}}},
      {"a light source without its digit", Board4("L"),
       "token 1 \"L\": a light source needs its kind digit"},
      {"a water source under ice without its digit", "N IW N N",
       "token 2 \"IW\": a water source needs"},
      {"an empty token", "N N  N N", "token 3 is empty"},
      {"a separator at the end", "N N N N ", "token 5 is empty"},
      {"a token that is not an entity letter", "N 3 N N",
       "token 2 \"3\" does not begin with an entity letter"},
      {"a second line", "N N\nN N", "token 2 \"N\nN\" holds a line break"},
      {"empty input is no grid", "", ""},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBuilderDorrickParser parser;
    std::string error = "untouched";
    auto entities = parser.GetMapEntities(c.grid, &error);
    if (c.error) {
      EXPECT_FALSE(entities);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      if (!*c.error) {
        EXPECT_EQ(error, "");
      }
      continue;
    }
    ASSERT_TRUE(entities) << error;
    EXPECT_EQ(parser.mapSize, c.side);
    EXPECT_EQ(entities->size(), static_cast<size_t>(c.side * c.side));
    for (const Entry& want : c.entries) {
      SCOPED_TRACE("token " + std::to_string(want.index + 1));
      ASSERT_LT(want.index, entities->size());
      const MapEntity& e = *(*entities)[want.index];
      EXPECT_EQ(e.entityType, want.type);
      EXPECT_EQ(e.x, want.x);
      EXPECT_EQ(e.z, want.z);
      EXPECT_EQ(static_cast<int>(e.currentRotation), want.rotation);
      EXPECT_EQ(e.hasIceLayer, want.ice);
      EXPECT_EQ(e.fruitCount, want.fruit);
      EXPECT_EQ(e.resource ? e.resource->id : -1, want.kind);
      if (e.resource) {
        EXPECT_EQ(e.resource->resourceType,
                  want.kind >= 10 ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT);
      }
      EXPECT_EQ(Needs(e), want.needs);
    }
  }
}

}  // namespace
}  // namespace tarsel
