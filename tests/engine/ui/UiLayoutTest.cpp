#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/internal/UiSafeArea.h"

namespace engine::test {
namespace {

// One rect on one screen. The match value picks what sets the scale: 0 uses screen width over
// 1080, 1 uses screen height over 1920.
struct LayoutCase {
  const char* what;
  Vec2 screen;
  float match;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Vec2 bottomLeft, topRight;  // expected, screen pixels
};

// Adds nothing of its own; it only gives the parameterised test its case type.
class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesCornersOnScreen) {
  const LayoutCase& c = GetParam();
  UiFixture f;
  f.ui.setScreenSize(c.screen);
  f.canvas->matchWidthOrHeight = c.match;
  Node* n = f.canvasNode->createChild("W");
  auto* rect = n->addComponent<UiRect>();
  rect->anchorMin = c.anchorMin;
  rect->anchorMax = c.anchorMax;
  rect->pivot = c.pivot;
  rect->anchoredPosition = c.position;
  rect->sizeDelta = c.sizeDelta;
  // Asked for without a layout call first, so the answer must already reflect the values just set.
  auto corners = f.ui.screenCorners(*n);
  ASSERT_TRUE(corners);
  EXPECT_NEAR((*corners)[0].x, c.bottomLeft.x, 0.01f) << c.what;
  EXPECT_NEAR((*corners)[0].y, c.bottomLeft.y, 0.01f) << c.what;
  EXPECT_NEAR((*corners)[2].x, c.topRight.x, 0.01f) << c.what;
  EXPECT_NEAR((*corners)[2].y, c.topRight.y, 0.01f) << c.what;
}

// The size of a rect is the distance between its anchors plus sizeDelta. For the stretched bar on
// the phone that is 1080 - 40 = 1040, centred, so 20 to 1060. In the landscape window the scale is
// 1080 / 1920 = 0.5625, which turns the same 20-unit margin into 11.25 pixels and the 192-unit
// height into 108. The wide window has scale 2: the right edge lies 10 units, or 20 pixels, inside
// the screen, and the 100-unit width puts the left edge at 220 pixels from it.
INSTANTIATE_TEST_SUITE_P(
    TwoScreens, RectLayout,
    ::testing::Values(LayoutCase{"top centre, phone",
                                 {1080, 1920},
                                 0,
                                 {0.5f, 1},
                                 {0.5f, 1},
                                 {0.5f, 1},
                                 {0, -20},
                                 {200, 100},
                                 {440, 1800},
                                 {640, 1900}},
                      LayoutCase{"top centre, half-size phone",
                                 {540, 960},
                                 0,
                                 {0.5f, 1},
                                 {0.5f, 1},
                                 {0.5f, 1},
                                 {0, -20},
                                 {200, 100},
                                 {220, 900},
                                 {320, 950}},
                      LayoutCase{"bottom bar stretched, phone",
                                 {1080, 1920},
                                 0,
                                 {0, 0},
                                 {1, 0.1f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {-40, 0},
                                 {20, 0},
                                 {1060, 192}},
                      LayoutCase{"bottom bar stretched, landscape window matching height",
                                 {1920, 1080},
                                 1,
                                 {0, 0},
                                 {1, 0.1f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {-40, 0},
                                 {11.25f, 0},
                                 {1908.75f, 108}},
                      LayoutCase{"corner pivot, offset",
                                 {1080, 1920},
                                 0,
                                 {0, 0},
                                 {0, 0},
                                 {0, 0},
                                 {100, 50},
                                 {10, 10},
                                 {100, 50},
                                 {110, 60}},
                      LayoutCase{"right edge, pivot right, wide window matching width",
                                 {2160, 1920},
                                 0,
                                 {1, 0.5f},
                                 {1, 0.5f},
                                 {1, 0.5f},
                                 {-10, 0},
                                 {100, 40},
                                 {2160 - 220, 960 - 40},
                                 {2160 - 20, 960 + 40}}));

TEST(UiLayout, ChildWithoutRectFillsItsParentAndNestedAnchorsFollow) {
  UiFixture f;
  f.ui.setScreenSize({540, 960});  // scale 0.5
  Node* panel = f.widget("Panel", {100, 200}, {400, 300});
  Node* fill = panel->createChild("Fill");
  Node* corner = f.widget("Corner", {0, 0}, {50, 50}, panel);
  auto* rect = corner->getComponent<UiRect>();
  // Anchors and pivot in the same corner make the child's top-right corner coincide with the
  // panel's.
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};

  auto fillCorners = f.ui.screenCorners(*fill);
  auto cornerCorners = f.ui.screenCorners(*corner);
  ASSERT_TRUE(fillCorners && cornerCorners);
  // The panel starts at 100, 200 and measures 400 by 300 units; at half scale that is 50 to 250
  // across and 100 to 250 up, and the child without a rect must match it exactly.
  EXPECT_NEAR((*fillCorners)[0].x, 50, 0.01f);
  EXPECT_NEAR((*fillCorners)[0].y, 100, 0.01f);
  EXPECT_NEAR((*fillCorners)[2].x, 250, 0.01f);
  EXPECT_NEAR((*fillCorners)[2].y, 250, 0.01f);
  // The panel's top-right corner, minus 50 canvas units (25 pixels).
  EXPECT_NEAR((*cornerCorners)[0].x, 225, 0.01f);
  EXPECT_NEAR((*cornerCorners)[0].y, 225, 0.01f);
}

TEST(UiLayout, AMoveByOthersIsKeptAcrossResizes) {
  UiFixture f;
  Node* n = f.widget("W", {100, 100}, {10, 10});
  // Places the widget first, so that the change below starts from a position the layout has set.
  f.ui.layout();
  // A tween moves the widget 30 units right; the layout adopts the move ...
  n->setLocalPosition(n->localPosition() + Vec3{30, 0, 0});
  f.ui.layout();
  EXPECT_FLOAT_EQ(n->getComponent<UiRect>()->anchoredPosition.x, 130);
  // ... and keeps it relative to the anchors when the screen changes.
  f.ui.setScreenSize({540, 960});
  auto corners = f.ui.screenCorners(*n);
  ASSERT_TRUE(corners);
  // 130 units at half scale are 65 pixels; losing the move would give 50.
  EXPECT_NEAR((*corners)[0].x, 65, 0.01f);
}

TEST(UiLayout, WorldPositionIsTheScreenPixelAndScaleTweensGrowAboutThePivot) {
  UiFixture f;
  Node* n = f.widget("W", {0, 0}, {100, 100});
  auto* rect = n->getComponent<UiRect>();
  // Anchors and pivot in the middle put the pivot at the screen centre, 540, 960, and that point
  // is the node's world position.
  rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
  f.ui.layout();
  EXPECT_NEAR(n->position().x, 540, 0.01f);
  EXPECT_NEAR(n->position().y, 960, 0.01f);
  n->setLocalScale({2, 2, 2});
  auto corners = f.ui.screenCorners(*n);
  ASSERT_TRUE(corners);
  // Doubling 100 units about the centre reaches 100 to each side: 540 - 100 is 440 and 960 + 100
  // is 1060. Growth from a corner would miss both values.
  EXPECT_NEAR((*corners)[0].x, 440, 0.01f);
  EXPECT_NEAR((*corners)[2].y, 1060, 0.01f);
}

TEST(UiLayout, SafeAreaShrinksTheAnchorAreaOnTheChosenEdges) {
  UiFixture f;
  f.ui.setScreenSize({540, 960});  // scale 0.5: 100 pixels are 200 units
  // Given in screen pixels, not canvas units; the last value is the inset at the top.
  f.ui.setSafeArea({0, 30, 0, 100});
  Node* bar = f.canvasNode->createChild("Bar");
  // Switches off the inset at the bottom and leaves the top one in force.
  bar->addComponent<UiSafeArea>()->bottom = false;
  auto* rect = bar->addComponent<UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 100};
  auto corners = f.ui.screenCorners(*bar);
  ASSERT_TRUE(corners);
  // The top anchor drops from 960 to 860 pixels. The bar hangs from it by its pivot, and its 100
  // units are 50 pixels, so the lower edge is at 810.
  EXPECT_NEAR((*corners)[2].y, 860, 0.01f);
  EXPECT_NEAR((*corners)[0].y, 810, 0.01f);
}

TEST(UiLayout, ConversionsBetweenCanvasAndScreenAreInverse) {
  UiFixture f;
  f.ui.setScreenSize({1280, 720});
  f.canvas->matchWidthOrHeight = 1;  // 720 / 1920 pixels per unit
  Node* n = f.widget("W", {0, 0}, {1, 1});
  // At 0.375 pixels per unit, 960 units up become 360 pixels. The node only tells which canvas to
  // use; its own position does not shift the point.
  auto screen = f.ui.canvasToScreen(*n, {540, 960});
  ASSERT_TRUE(screen);
  EXPECT_NEAR(screen->y, 360, 0.01f);
  // Converting the result back must return the starting point, so both directions have to use the
  // same scale and origin.
  auto back = f.ui.screenToCanvas(*n, *screen);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 540, 0.01f);
  EXPECT_NEAR(back->y, 960, 0.01f);
  // A node that is not under a canvas has no place on the screen, so the result is empty instead
  // of a made-up point.
  EXPECT_FALSE(f.ui.screenPoint(*f.scene.createNode("Elsewhere")));
}

}  // namespace
}  // namespace engine::test
