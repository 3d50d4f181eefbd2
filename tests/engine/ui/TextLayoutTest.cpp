/*
 * Checks text measuring, wrapping and glyph placement against the standard font. Expected widths
 * come from the font's own advance() instead of fixed numbers, so the tests compare layout() with
 * the measuring it should agree with. Glyph boxes are read with y growing upwards from the bottom
 * of the box.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine::test {
namespace {

const Font& font() {
  const Font* f = Font::standard(false);
  if (!f) ADD_FAILURE() << "the build's DejaVuSans.ttf is missing (" TARSEL_DEFAULT_FONT_DIR ")";
  return *f;
}

TEST(TextMeasure, WidthGrowsWithTheTextAndScalesWithTheSize) {
  // A failed ASSERT leaves the test here, so font() is reached with a loaded face.
  ASSERT_NE(Font::standard(false), nullptr);
  const Font& f = font();
  EXPECT_LT(f.advance("iii", 48), f.advance("WWW", 48));
  EXPECT_NEAR(f.advance("Level 12", 96), 2 * f.advance("Level 12", 48), 0.01f);
  EXPECT_GT(f.advance("Moves", 48), f.advance("Move", 48));
  EXPECT_FLOAT_EQ(f.advance("", 48), 0);
  EXPECT_NEAR(f.lineHeight(100), 2 * f.lineHeight(50), 0.01f);
  // Bold is wider.
  ASSERT_NE(Font::standard(true), nullptr);
  EXPECT_GT(Font::standard(true)->advance("Level", 48), f.advance("Level", 48));
}

struct WrapCase {
  const char* what;
  const char* text;
  bool wrap;
  std::vector<std::string> lines;
};

TEST(TextWrap, BreaksAtSpacesNewlinesAndInsideOverlongWords) {
  ASSERT_NE(Font::standard(false), nullptr);
  const Font& f = font();
  // One unit too narrow for both words, yet wide enough for "Hello" alone, so wrapping has exactly
  // one place to break.
  const float width = f.advance("Hello world", 40) - 1;  // "Hello world" just misses
  const std::vector<WrapCase> cases = {
      {"fits", "Hello", true, {"Hello"}},
      {"one break", "Hello world", true, {"Hello", "world"}},
      {"no wrapping", "Hello world", false, {"Hello world"}},
      {"newline", "Hi\nthere", false, {"Hi", "there"}},
      {"empty line kept", "a\n\nb", true, {"a", "", "b"}},
  };
  for (const WrapCase& c : cases) {
    TextLayoutOptions o;
    o.fontSize = 40;
    o.wrap = c.wrap;
    EXPECT_EQ(f.layout(c.text, {width, 500}, o).lines, c.lines) << c.what;
  }
  // A word longer than the box is cut into pieces that each fit.
  TextLayoutOptions o;
  o.fontSize = 40;
  const std::string word = "Supercalifragilistic";
  // Room for about five letters, so the twenty-letter word must give more than two lines.
  const float narrow = f.advance("Super", 40) + 1;
  const auto laid = f.layout(word, {narrow, 500}, o);
  ASSERT_GT(laid.lines.size(), 2u);
  std::string joined;
  for (const auto& line : laid.lines) {
    EXPECT_LE(f.advance(line, 40), narrow) << line;
    joined += line;
  }
  // Joining the pieces must give the word back: no hyphen added, no letter lost or repeated.
  EXPECT_EQ(joined, word);
}

TEST(TextLayout, AlignmentPlacesTheInkInsideTheBox) {
  ASSERT_NE(Font::standard(false), nullptr);
  const Font& f = font();
  const Vec2 box{600, 300};
  struct Case {
    TextAlignH h;
    TextAlignV v;
    float left, right;  // expected ink bounds in x, within a few units
    bool nearTop, nearBottom;
  };
  const float w = f.advance("Moves", 60);
  const std::vector<Case> cases = {
      {TextAlignH::Left, TextAlignV::Top, 0, w, true, false},
      {TextAlignH::Right, TextAlignV::Bottom, box.x - w, box.x, false, true},
      {TextAlignH::Center, TextAlignV::Middle, (box.x - w) / 2, (box.x + w) / 2, false, false},
  };
  for (const Case& c : cases) {
    TextLayoutOptions o;
    o.fontSize = 60;
    o.alignH = c.h;
    o.alignV = c.v;
    const auto laid = f.layout("Moves", box, o);
    ASSERT_EQ(laid.glyphs.size(), 5u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& g : laid.glyphs) {
      minX = std::min(minX, g.min.x), maxX = std::max(maxX, g.max.x);
      minY = std::min(minY, g.min.y), maxY = std::max(maxY, g.max.y);
    }
    // The tolerance is needed because advances include the space around letters, while the glyph
    // boxes follow the ink.
    EXPECT_NEAR(minX, c.left, 8);
    EXPECT_NEAR(maxX, c.right, 8);
    // Comparing booleans also checks the opposite: text that should not touch the top must stay at
    // least 30 units away from it.
    EXPECT_EQ(box.y - maxY < 30, c.nearTop);
    EXPECT_EQ(minY < 30, c.nearBottom);
    if (!c.nearTop && !c.nearBottom) {
      EXPECT_NEAR((minY + maxY) / 2, box.y / 2, 15);
    }
  }
}

// The literal for the four-letter word is split after \x9C because "b" and "e" are hex digits and
// would otherwise be read as part of the escape.
TEST(TextLayout, SpacesMakeNoGlyphsAndStrangeBytesDrawAsSomething) {
  ASSERT_NE(Font::standard(false), nullptr);
  const Font& f = font();
  TextLayoutOptions o;
  EXPECT_EQ(f.layout("a b", {500, 100}, o).glyphs.size(), 2u);
  // Latin-1 letters are in the atlas; a code point beyond it and a broken
  // UTF-8 byte still draw one glyph each.
  EXPECT_EQ(f.layout("\xC3\x9C"
                     "ber",
                     {500, 100}, o)
                .glyphs.size(),
            4u);
  // Three bytes form one code point, U+2603, and 0xFF can never occur in UTF-8, so two glyphs are
  // expected.
  EXPECT_EQ(f.layout("\xE2\x98\x83\xFF", {500, 100}, o).glyphs.size(), 2u);
  // The lead byte gives 3 and the second byte 0x1C; 3 * 64 + 28 is 220, or 0xDC.
  EXPECT_EQ(decodeUtf8("\xC3\x9C"), std::vector<char32_t>{0xDC});
}

}  // namespace
}  // namespace engine::test
