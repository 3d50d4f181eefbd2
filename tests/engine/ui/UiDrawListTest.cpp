#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/SpriteAtlas.h"

namespace engine::test {
namespace {

TEST(UiDrawList, TinyCanvasDrawsBackToFrontAtScreenPixels) {
  UiFixture f;
  // Half the 1080 by 1920 default, so canvas units become half as many pixels: the panel from 100
  // to 500 across lands on 50 to 250.
  f.ui.setScreenSize({540, 960});
  Node* panel = f.imageWidget("Panel", {100, 100}, {400, 200});
  panel->getComponent<Image>()->color = Color::hex(0x336699);
  Node* icon = f.imageWidget("Icon", {0, 0}, {100, 100}, panel);
  icon->getComponent<Image>()->sprite = "circle";
  // Inactive, so it must add nothing to the two quads counted below.
  f.imageWidget("Hidden", {0, 0}, {10, 10})->setActive(false);
  f.ui.update();
  const UiDrawList& list = f.ui.drawList();
  ASSERT_EQ(list.quads.size(), 2u);
  const UiQuad& back = list.quads[0];
  // An image without a sprite is drawn with texture 0, which is also why the texture list below
  // has a single entry.
  EXPECT_EQ(back.texture, 0);
  EXPECT_EQ(back.color, Color::hex(0x336699));
  EXPECT_NEAR(back.corners[0].x, 50, 0.01f);
  EXPECT_NEAR(back.corners[0].y, 50, 0.01f);
  EXPECT_NEAR(back.corners[2].x, 250, 0.01f);
  EXPECT_NEAR(back.corners[2].y, 150, 0.01f);
  const UiQuad& front = list.quads[1];
  // Corners run anticlockwise from the bottom left. The icon sits in the panel's corner at pixel
  // 50 and is 50 pixels wide, so its right edge is at 100.
  EXPECT_NEAR(front.corners[1].x, 100, 0.01f);  // bottom-right
  EXPECT_NEAR(front.corners[3].y, 100, 0.01f);  // top-left
  const Sprite* circle = SpriteAtlas::standard().find("circle");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(front.texture, SpriteAtlas::standard().texture().id);
  EXPECT_EQ(front.uvMin, circle->uvMin);
  ASSERT_EQ(list.textures.size(), 1u);
  EXPECT_EQ(list.textures[0]->id, front.texture);
}

TEST(UiDrawList, SlicedPanelKeepsItsCornersAndTextGivesOneQuadPerLetter) {
  UiFixture f;
  Node* panel = f.imageWidget("Panel", {0, 0}, {600, 300});
  panel->getComponent<Image>()->sprite = "rounded";
  Node* label = f.widget("Label", {0, 0}, {600, 300});
  auto* text = label->addComponent<Text>();
  text->text = "Level 7";
  f.ui.update();
  const auto& quads = f.ui.drawList().quads;
  // Nine pieces for the sliced panel, then six letters; the space in "Level 7" gives no quad.
  ASSERT_EQ(quads.size(), 9u + 6u);
  // The bottom-left corner piece is the sprite's 48-pixel border.
  EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, 48, 0.01f);
  // Piece 4 is the middle one and takes all the stretch: 600 less a 48-unit border on both sides
  // leaves 504.
  EXPECT_NEAR(quads[4].corners[2].x - quads[4].corners[0].x, 600 - 96, 0.01f);
  // Quad 9 is the first letter, drawn from the font's texture instead of the sprite atlas.
  EXPECT_NE(quads[9].texture, quads[0].texture);
  EXPECT_EQ(f.ui.drawList().textures.size(), 2u);
}

TEST(UiDrawList, OpacityMultipliesDownTheTreeAndTintsFollowTheButton) {
  UiFixture f;
  Node* outer = f.canvasNode->createChild("Outer");
  outer->addComponent<OpacityGroup>()->alpha = 0.5f;
  Node* inner = outer->createChild("Inner");
  inner->addComponent<OpacityGroup>()->alpha = 0.5f;
  Node* img = f.imageWidget("Img", {0, 0}, {10, 10}, inner);
  img->getComponent<Image>()->color = Color(1, 1, 1, 0.8f);
  Node* sibling = f.imageWidget("Sibling", {0, 0}, {10, 10}, outer);
  auto* button = sibling->addComponent<Button>();
  button->interactable = false;
  f.ui.update();
  auto quads = f.ui.drawList().quads;
  ASSERT_EQ(quads.size(), 2u);
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 is 0.2.
  EXPECT_NEAR(quads[0].color.a, 0.2f, 1e-5f);
  // The sibling is under the outer group alone, so it gets one factor of 0.5 and then the disabled
  // button's tint.
  EXPECT_NEAR(quads[1].color.a, 0.5f * button->disabledTint.a, 1e-5f);
  EXPECT_NEAR(quads[1].color.r, button->disabledTint.r, 1e-5f);

  // A fully transparent group drops its image from the list instead of adding an invisible quad,
  // leaving the sibling's.
  inner->getComponent<OpacityGroup>()->alpha = 0;
  f.ui.update();
  EXPECT_EQ(f.ui.drawList().quads.size(), 1u);
}

TEST(SpriteAtlas, EveryNamedShapeHasInkAndEdgesAreSoft) {
  const SpriteAtlas& atlas = SpriteAtlas::standard();
  const UiTexture& t = atlas.texture();
  for (const char* name :
       {"rounded", "circle",   "star",       "heart",     "fruit",    "apple",   "drop",
        "leaf",    "square",   "diamond",    "hexagon",   "triangle", "arrow",   "ring",
        "coin",    "check",    "cross",      "pause",     "gear",     "hint",    "bulb",
        "play",    "white",    "sun",        "note",      "note-off", "speaker", "speaker-off",
        "exit",    "thumb-up", "thumb-down", "thumb-side"}) {
    const Sprite* s = atlas.find(name);
    ASSERT_NE(s, nullptr) << name;
    const int x0 = static_cast<int>(s->uvMin.x * static_cast<float>(t.width));
    const int y0 = static_cast<int>(s->uvMin.y * static_cast<float>(t.height));
    int opaque = 0, partial = 0, clear = 0;
    for (int y = y0; y < y0 + SpriteAtlas::kCellPixels; ++y) {
      for (int x = x0; x < x0 + SpriteAtlas::kCellPixels; ++x) {
        const uint8_t a = t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
        (a == 255 ? opaque : a == 0 ? clear : partial)++;
      }
    }
    EXPECT_GT(opaque, 400) << name;
    if (std::string(name) != "white") {
      EXPECT_GT(partial, 40) << name << " has hard edges";
      EXPECT_GT(clear, 400) << name;
    }
  }
  EXPECT_EQ(atlas.find("no such shape"), nullptr);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(UiDrawList, TextFollowsEveryChangeAndBadSizesDrawNothing) {
  UiFixture f;
  Node* label = f.widget("Label", {0, 0}, {400, 100});
  auto* text = label->addComponent<Text>();
  text->text = "ab";
  f.ui.update();
  ASSERT_EQ(f.ui.drawList().quads.size(), 2u);
  const float firstX = f.ui.drawList().quads[0].corners[0].x;
  text->text = "abc";
  f.ui.update();
  ASSERT_EQ(f.ui.drawList().quads.size(), 3u);
  text->alignH = TextAlignH::Left;
  f.ui.update();
  // The first letter moves left by more than 50 units, which shows that the earlier text was not
  // left-aligned.
  EXPECT_LT(f.ui.drawList().quads[0].corners[0].x, firstX - 50);
  label->getComponent<UiRect>()->anchoredPosition = {100, 0};
  f.ui.update();
  EXPECT_GT(f.ui.drawList().quads[0].corners[0].x, 90);

  // Three NaN values at once, in the font size, a widget's width and the canvas match. None may
  // reach the list as a quad with NaN corners.
  text->fontSize = std::nanf("");
  Node* bad = f.imageWidget("Bad", {0, 0}, {std::nanf(""), 10});
  f.canvas->matchWidthOrHeight = std::nanf("");
  f.ui.update();
  EXPECT_TRUE(f.ui.drawList().quads.empty());
  // Only the width is repaired. One quad shows that the image recovers while the text with its NaN
  // size still draws nothing, and the edge at 10 pixels shows a scale of 1 despite the NaN match.
  bad->getComponent<UiRect>()->sizeDelta = {10, 10};
  f.ui.update();
  ASSERT_EQ(f.ui.drawList().quads.size(), 1u);
  EXPECT_NEAR(f.ui.drawList().quads[0].corners[2].x, 10, 0.01f);
}

}  // namespace
}  // namespace engine::test
