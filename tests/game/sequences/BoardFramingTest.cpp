// Once the enter move has framed the board, every cell corner and every
// requirement board slot projects, through the camera itself, inside the
// screen and clear of the top bar, the settings button and the hint button,
// on phone, tablet and landscape screens and boards of 4 to 8 cells a side.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "tests/game/sequences/SequenceFixture.h"

namespace tarsel {
namespace {

using testing_sequences::SequenceFixture;

struct Screen {
  const char* name;
  engine::Vec2 pixels;
};

// Plants with two-slot boards in the four corners and light sources in the
// middle of the outer columns: what reaches the edges of a board.
std::string EdgeBoard(int n) {
  auto item = [](int type, int x, int z, const std::string& extra) {
    return R"({"entityType": )" + std::to_string(type) + R"(, "x": )" + std::to_string(x) +
           R"(, "z": )" + std::to_string(z) + extra + "}";
  };
  const std::string needs =
      R"(, "fruitCount": 1, "requirementList": [{"id": 0, "resourceType": 0},
          {"id": 1, "resourceType": 0}])";
  const int last = n - 1, mid = n / 2;
  std::string items = item(10, 0, 0, needs) + "," + item(10, last, 0, needs) + "," +
                      item(10, 0, last, needs) + "," + item(10, last, last, needs) + "," +
                      item(20, 0, mid, R"(, "resource": {"id": 0, "resourceType": 0})") + "," +
                      item(20, last, mid, R"(, "resource": {"id": 1, "resourceType": 0})");
  return R"({"levelShortName": "lvl_30", "levelName": "Edges", "mapSize": )" + std::to_string(n) +
         R"(, "moveCount": 5, "mapItemList": [)" + items + "]}";
}

class BoardFramingTest : public SequenceFixture,
                         public ::testing::WithParamInterface<std::tuple<Screen, int>> {};

TEST_P(BoardFramingTest, EveryCellAndRequirementSlotIsOnScreenClearOfTheInterface) {
  const auto& [screen, n] = GetParam();
  Play(EdgeBoard(n), screen.pixels);
  EnterPlay();
  host.advanceFrames(1);
  engine::UiSystem& ui = host.runtime().ui();
  const engine::Camera& camera = *host.runtime().mainCamera();

  // What covers the board: the bar and its widgets, the settings and hint buttons.
  std::vector<std::array<engine::Vec2, 4>> covers;
  for (const char* name : {"GuiTop", "IconLife", "TxtNextLife", "BtnSettings", "BtnHint"}) {
    engine::Node* widget = host.scene().find(name);
    ASSERT_NE(widget, nullptr) << name;
    if (auto corners = ui.screenCorners(*widget)) covers.push_back(*corners);
  }
  auto covered = [&](engine::Vec2 p) {
    for (const auto& c : covers) {
      if (p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y) return true;
    }
    return false;
  };

  std::vector<engine::Vec3> points;
  for (int x = 0; x <= n; ++x) {
    for (int z = 0; z <= n; ++z)
      points.push_back({x - 0.5f, 0, z - 0.5f});
  }
  const size_t corners = points.size();
  for (const auto* slot :
       host.scene().root(0)->getComponentsInChildren<ResourceBoardItemController>())
    points.push_back(slot->node()->position());
  ASSERT_GE(points.size(), corners + 8) << "the four plants' boards have two slots each";

  for (size_t i = 0; i < points.size(); ++i) {
    const engine::Vec3 s = camera.worldToScreenPoint(points[i]);
    SCOPED_TRACE((i < corners ? "cell corner " : "requirement slot ") + std::to_string(i) +
                 " at screen " + std::to_string(s.x) + ", " + std::to_string(s.y));
    EXPECT_GT(s.z, 0);
    EXPECT_TRUE(s.x >= 0 && s.x <= screen.pixels.x && s.y >= 0 && s.y <= screen.pixels.y)
        << "off the screen";
    EXPECT_FALSE(covered({s.x, s.y})) << "under the interface";
  }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndBoards, BoardFramingTest,
                         ::testing::Combine(::testing::Values(Screen{"phone9x16", {1080, 1920}},
                                                              Screen{"phone9x19_5", {1080, 2340}},
                                                              Screen{"phone9x21", {1080, 2520}},
                                                              Screen{"tablet3x4", {1536, 2048}},
                                                              Screen{"landscape16x9",
                                                                     {1920, 1080}}),
                                            ::testing::Values(4, 5, 6, 7, 8)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_board" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tarsel
