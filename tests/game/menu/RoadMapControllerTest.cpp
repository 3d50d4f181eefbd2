// The pooled road map: ten markers and six planes carry a map of any length
// as the camera climbs it and comes back.
#include <set>

#include "engine/scene/Camera.h"
#include "game/Scripts/Menu/RoadMapController.h"
#include "tests/game/menu/MenuFixture.h"

namespace tarsel::test {
namespace {

std::string mapOf(int entries, int current) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < entries; ++i)
    list.push_back({{"x", i % 3 - 1}, {"y", 4 * i}, {"desc", "e"}});
  return nlohmann::json{{"currentMapIndex", current}, {"roadMapList", list}}.dump();
}

class RoadMapControllerTest : public MenuFixture {
 protected:
  RoadMapController* build(const std::string& text) {
    engine::Node* camera = host.scene().createNode("MainCamera");
    camera->addComponent<engine::Camera>();
    engine::Node* map = host.scene().createNode("RoadMap");
    map->createChild("Entities");
    host.scene().createNode("Planes");
    auto* controller = host.scene().createNode("RoadMapScripts")->addComponent<RoadMapController>();
    controller->mapText = text;
    host.advanceFrames(1);
    return controller;
  }
  // The entry numbers on the shown markers, lowest first.
  static std::vector<int> shown(const RoadMapController& c) {
    std::vector<int> numbers;
    for (engine::Node* cube : c.activePool)
      numbers.push_back(std::stoi(cube->name().substr(4)));
    return numbers;
  }
};

TEST_F(RoadMapControllerTest, StartsAroundTheCurrentEntry) {
  const struct {
    int current;
    int first, last;
  } cases[] = {{0, 1, 10}, {3, 1, 10}, {40, 36, 45}, {97, 93, 100}};  // near the end: fewer
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    host.scene().clear();
    RoadMapController* map = build(mapOf(100, c.current));
    std::vector<int> expected;
    for (int n = c.first; n <= c.last; ++n)
      expected.push_back(n);
    EXPECT_EQ(shown(*map), expected);
    EXPECT_EQ(map->planes.size(), 6u);
    EXPECT_FLOAT_EQ(map->mainCamera->localPosition().y, 4.0f * static_cast<float>(c.current) - 5);
  }
}

TEST_F(RoadMapControllerTest, ClimbingAHundredEntriesKeepsTenMarkersNearTheCamera) {
  RoadMapController* map = build(mapOf(100, 0));
  const float planesAtStart = map->planes.front()->localPosition().y;
  // Drag down (the camera climbs) in small steps, as a finger would.
  for (int step = 0; step < 400; ++step) {
    map->MoveCamera(-7.0f);
    host.advanceFrames(2);
    ASSERT_EQ(map->activePool.size() + map->idlePool.size(), 10u);
    std::vector<int> numbers = shown(*map);
    ASSERT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size())
        << "an entry is shown twice";
  }
  host.advanceSeconds(3);
  const float camera = map->mainCamera->localPosition().y;
  EXPECT_GT(camera, 300.0f);
  const std::vector<int> top = shown(*map);
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.back(), 100) << "the last entry is shown at the top";
  for (engine::Node* cube : map->activePool)
    EXPECT_LT(std::fabs(cube->localPosition().y - camera), 45.0f) << cube->name();
  EXPECT_EQ(map->planes.size(), 6u);
  EXPECT_GT(map->planes.front()->localPosition().y, planesAtStart + 200) << "the planes came along";
  // And back down again.
  for (int step = 0; step < 400; ++step) {
    map->MoveCamera(7.0f);
    host.advanceFrames(2);
  }
  host.advanceSeconds(3);
  EXPECT_EQ(shown(*map).front(), 1);
  EXPECT_LE(map->activePool.size(), 10u);
}

TEST(RoadMapResponseTest, AMapThatIsNotARoadMapIsEmptyAndSaysWhy) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {{"[]", "expected an object"},
               {R"({"roadMapList": [{"x": "1"}]})", "roadMapList[0].x"},
               {R"({"currentMapIndex": 3, "roadMapList": [{"y": 1}]})", "currentMapIndex 3"},
               {"not json", "expected an object"}};
  for (const auto& c : cases) {
    std::string error;
    RoadMapResponse map = RoadMapResponse::Parse(c.text, &error);
    EXPECT_TRUE(map.roadMapList.empty()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
  std::string error;
  RoadMapResponse good = RoadMapResponse::Parse(
      R"({"currentMapIndex": 1, "roadMapList": [{"y": 1}, {"x": 2}]})", &error);
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(good.roadMapList.size(), 2u);
  EXPECT_EQ(good.roadMapList[1].x, 2);
  EXPECT_EQ(good.roadMapList[1].y, 0) << "a missing member keeps its default";
}

}  // namespace
}  // namespace tarsel::test
