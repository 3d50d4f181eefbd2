#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempDir.h"

namespace tarsel::testing_game {
namespace {

struct Box {
  float minX, minY, maxX, maxY;
  // Strict comparisons let neighbours share an edge: a box ending at x = 100 does not overlap one
  // starting at 100.
  bool overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
  // Half a pixel of slack on each side absorbs rounding: against an edge at 0, a minX of -0.4 is
  // still inside, -0.6 is not.
  bool inside(const Box& o) const {
    return minX >= o.minX - 0.5f && maxX <= o.maxX + 0.5f && minY >= o.minY - 0.5f &&
           maxY <= o.maxY + 0.5f;
  }
};

// The shipped game scene's "Canvas" on its own, so the HUD's layout is
// checked without the board's content.
class HudLayoutTest : public ::testing::Test {
 protected:
  HudLayoutTest() {
    std::ifstream in(std::string(TARSEL_RESOURCE_DIR) + "/scenes/ScGame.json");
    const nlohmann::json sceneJson = nlohmann::json::parse(in);
    const nlohmann::json* canvasJson = nullptr;
    for (const auto& child : sceneJson["roots"][0]["children"])
      if (child["name"] == "Canvas") canvasJson = &child;
    if (canvasJson) std::ofstream(dir_ / "Hud.json") << canvasJson->dump();
    resources = std::make_unique<engine::Resources>(engine::ResourceRoot(dir_));
    engine::registerEngineComponents(resources->components());
    std::string error;
    canvas = resources->instantiate(scene, "Hud", nullptr, &error);
    EXPECT_NE(canvas, nullptr) << error;
  }
  Box box(const char* name) {
    engine::Node* n = canvas->findDescendant(name);
    EXPECT_NE(n, nullptr) << name;
    if (!n) return {};
    auto corners = ui.screenCorners(*n);
    EXPECT_TRUE(corners) << name;
    if (!corners) return {};
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (engine::Vec2 c : *corners) {
      b.minX = std::min(b.minX, c.x), b.maxX = std::max(b.maxX, c.x);
      b.minY = std::min(b.minY, c.y), b.maxY = std::max(b.maxY, c.y);
    }
    return b;
  }

  const engine::test_support::TempDir folder_{"tarsel-hud"};
  const std::filesystem::path dir_ = folder_.fsPath();
  engine::Scene scene{"ScGame"};
  engine::UiSystem ui{scene};
  std::unique_ptr<engine::Resources> resources;
  engine::Node* canvas = nullptr;
};

TEST_F(HudLayoutTest, TopBarReadsOnAPhoneWithANotchAndOnADesktopWindow) {
  ASSERT_NE(canvas, nullptr);
  struct Screen {
    const char* what;
    engine::Vec2 size;
    engine::SafeAreaInsets insets;
  };
  for (const Screen& s :
       {Screen{"phone with notch", {1080, 1920}, {0, 60, 0, 120}},
        Screen{"small phone", {720, 1280}, {}}, Screen{"desktop window", {1280, 720}, {}}}) {
    ui.setScreenSize(s.size);
    ui.setSafeArea(s.insets);
    // Screen y grows upwards, so the top inset comes off the maximum.
    const Box screen{0, 0, s.size.x, s.size.y - s.insets.top};
    const Box bar = box("GuiTop");
    EXPECT_TRUE(bar.inside(screen)) << s.what;
    // The gap above the bar scales with its height, 12 parts in 270: a bar 135 pixels tall hangs 6
    // pixels below the safe edge.
    EXPECT_NEAR(bar.maxY, s.size.y - s.insets.top - (bar.maxY - bar.minY) * 12 / 270, 1)
        << s.what << ": the bar hangs from the safe top edge";
    const char* widgets[] = {"TxtLevel", "TxtMovesLeft", "TxtBonusMovesLeft", "StarHolder",
                             "FruitsParent"};
    for (const char* w : widgets)
      EXPECT_TRUE(box(w).inside(bar)) << s.what << ": " << w;
    for (size_t i = 0; i < std::size(widgets); ++i)
      for (size_t j = i + 1; j < std::size(widgets); ++j)
        EXPECT_FALSE(box(widgets[i]).overlaps(box(widgets[j])))
            << s.what << ": " << widgets[i] << " and " << widgets[j];
    // The fly targets sit on what they stand for.
    const Box icon = box("ImgFruitCount"), flare = box("FxFlareIcon");
    // Only the horizontal centres are compared, so a vertical offset passes.
    EXPECT_NEAR((icon.minX + icon.maxX) / 2, (flare.minX + flare.maxX) / 2, 1) << s.what;
    const Box stars = box("StarHolder"), starArea = box("StarsParent");
    EXPECT_NEAR(stars.minX, starArea.minX, 0.5f) << s.what;
    // Text of a reasonable size on screen: the moves counter's digits are
    // at least 3 % of the screen height.
    EXPECT_GT(box("TxtMovesLeft").maxY - box("TxtMovesLeft").minY, s.size.y * 0.03f) << s.what;
  }
}

TEST_F(HudLayoutTest, CountersAndStarsAreDrawn) {
  ASSERT_NE(canvas, nullptr);
  canvas->findDescendant("TxtLevel")->getComponent<engine::Text>()->text = "First Light";
  canvas->findDescendant("TxtMovesLeft")->getComponent<engine::Text>()->text = "12";
  for (const char* image : {"ImgStarBase1", "ImgStar", "ImgFruitCount", "ImgBonusStar1"})
    EXPECT_NE(canvas->findDescendant(image)->getComponent<engine::Image>(), nullptr) << image;
  // Only the counters and stars: the life display and the buttons below
  // the bar are other widgets' business.
  for (const char* other : {"IconLife", "TxtLifeCount", "TxtNextLife"})
    canvas->findDescendant(other)->setActive(false);
  for (const char* other : {"GuiBottom", "SettingsArea", "Dialogs"})
    if (engine::Node* n = canvas->findDescendant(other)) n->setActive(false);
  ui.update();
  const auto& quads = ui.drawList().quads;
  // The bar (9 slices), three empty bases and three stars, three bonus
  // stars, the fruit icon, and the letters of the texts that have any.
  const size_t letters = std::string("FirstLight12MOVESBONUS0/0").size();
  EXPECT_EQ(quads.size(), 9 + 3 + 3 + 3 + 1 + 2 * letters);  // every letter has a shadow
}

}  // namespace
}  // namespace tarsel::testing_game
