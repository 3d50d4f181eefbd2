#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// One glyph placed by layoutText, in the box's units with the origin at the
// box's bottom-left corner, y up.
struct PlacedGlyph {
  Vec2 min, max;
  Vec2 uvMin, uvMax;
};

struct TextLayoutOptions {
  float fontSize = 48;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  float lineSpacing = 1;
  bool operator==(const TextLayoutOptions&) const = default;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  // The text of each line after wrapping, without the spaces it broke at.
  std::vector<std::string> lines;
  // Widest line and the height of all lines.
  Vec2 size;
  float fontSize = 0;
};

// A TrueType font baked once into a glyph atlas (Latin-1 code points; others
// draw as '?'). The atlas is white with the glyphs in alpha, so a quad's
// colour tints it.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr, with the reason in `error`, when the file is missing or no font.
  static std::unique_ptr<Font> load(const std::string& path, std::string* error = nullptr);
  // The interface's fonts from the build's font folder (DejaVu Sans and its
  // bold cut), loaded on first use and kept; nullptr when the file is
  // missing (logged once).
  static const Font* standard(bool bold);

  const UiTexture& atlas() const { return atlas_; }

  // Canvas units at that font size.
  float lineHeight(float fontSize) const;
  float advance(std::string_view utf8, float fontSize) const;
  // Lays the text out in a box of `boxSize` (alignment and wrapping as the
  // options say). Text wider or taller than the box overflows it.
  TextLayoutResult layout(std::string_view utf8, Vec2 boxSize,
                          const TextLayoutOptions& options) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  UiTexture atlas_;
};

// UTF-8 to code points; a broken sequence gives U+FFFD for its first byte.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

}  // namespace engine
