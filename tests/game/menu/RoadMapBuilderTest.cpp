// The road map's builder: where markers and tiles go, and that the shipped
// road map is what the builder writes.
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/Scripts/Menu/RoadMapBuilderScript.h"
#include "tests/game/menu/MenuFixture.h"

namespace tarsel::test {
namespace {

TEST(RoadMapLayoutTest, MarkersClimbThreeUnitsAndTheShippedMapIsTheBuildersOwn) {
  const nlohmann::ordered_json map = RoadMapBuilderScript::Layout(XConst::MAX_LEVEL_COUNT);
  const auto& entities = map["children"][0];
  ASSERT_EQ(entities["name"], "Entities");
  ASSERT_EQ(entities["children"].size(), 100u);
  // The newest marker first, as the builder's CreateLevelItem leaves them.
  EXPECT_EQ(entities["children"][0]["name"], "Level100");
  EXPECT_EQ(entities["children"][99]["name"], "Level1");
  for (int n : {1, 2, 50, 100}) {
    const engine::Vec3 p = RoadMapBuilderScript::MarkerPosition(n);
    EXPECT_NEAR(p.y, -5.2f + 3.0f * static_cast<float>(n), 1e-3f) << n;
    // The path bends but stays where the camera sees it.
    EXPECT_LT(std::fabs(p.x), 2.5f) << n;
  }
  std::ifstream file(std::string(TARSEL_RESOURCE_DIR) +
                     "/_TarselContent/XPrefabs/Menu/RoadMap.json");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(nlohmann::ordered_json::parse(text.str()), map)
      << "the road map was edited by hand or the builder changed: run tarsel-roadmap --out "
         "resources/_TarselContent/XPrefabs/Menu/RoadMap.json";
}

class RoadMapBuilderTest : public MenuFixture {};

TEST_F(RoadMapBuilderTest, EditsTheRoadMapOneMarkerOrTileAtATime) {
  engine::Node* map = host.scene().createNode("RoadMap");
  RoadMapBuilderScript builder;
  builder.LevelItemHolder = map->createChild("Entities");
  builder.GroundHolder = map->createChild("Grounds");
  builder.CreateLevelItem();
  builder.CreateLevelItem();
  builder.CreateGround();
  ASSERT_EQ(builder.LevelItemHolder->childCount(), 2u);
  EXPECT_EQ(builder.LevelItemHolder->child(0)->name(), "Level2") << "the newest first";
  EXPECT_NEAR(builder.LevelItemHolder->child(0)->localPosition().y, 0.8f, 1e-4f);
  EXPECT_NEAR(builder.LevelItemHolder->child(1)->localPosition().y, -2.2f, 1e-4f);
  EXPECT_EQ(builder.GroundHolder->child(0)->name(), "Ground1");
  EXPECT_NEAR(builder.GroundHolder->child(0)->localPosition().y, 0.0f, 1e-4f);

  builder.RemoveLevelItem();
  builder.RemoveLevelItem();
  EXPECT_EQ(builder.LevelItemHolder->childCount(), 0u);
  engine::LogCapture log;
  builder.RemoveLevelItem();
  bool told = false;
  for (const auto& line : log.lines())
    told = told || line.text == "Entity list empty. There is nothing to delete";
  EXPECT_TRUE(told);
  builder.RemoveGround();
  EXPECT_EQ(builder.GroundHolder->childCount(), 0u);
}

}  // namespace
}  // namespace tarsel::test
