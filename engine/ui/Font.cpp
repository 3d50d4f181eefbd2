/*
 * Bakes a TrueType file into one glyph atlas and measures and lays out text from it. Loading fixes
 * all metrics in baked pixels, and the measuring and layout code scales them by font size over the
 * baked size. Layout first wraps the text, using the same advance widths it later places by, then
 * aligns each line and emits a quad per visible glyph. The standard fonts are shared and loaded
 * under a lock.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

#ifndef TARSEL_DEFAULT_FONT_DIR
#define TARSEL_DEFAULT_FONT_DIR "fonts"
#endif

namespace engine {
namespace {

constexpr int kFirstChar = 32;
// Character codes 32 to 255, so 224 slots; slot 0 is the space.
constexpr int kCharCount = 256 - kFirstChar;
// Baked size in atlas pixels: large enough that a 1080-wide phone's biggest
// titles are not magnified much.
constexpr float kBakePixels = 64;
constexpr int kAtlasSize = 1024;

}  // namespace

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes, so they must live, unchanged, as long as info
  // is used for kerning.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kCharCount);
  float scale = 0;                             // font units to baked pixels
  float ascent = 0, descent = 0, lineGap = 0;  // baked pixels

  // Maps a code point to its slot, so 'A' (65) gives 33. Control characters below 32, 127 and
  // everything from 256 up share the slot of '?', which keeps the result a valid index into chars.
  int indexOf(char32_t c) const {
    if (c < kFirstChar || c >= 256 || c == 127) return '?' - kFirstChar;
    return static_cast<int>(c) - kFirstChar;
  }
};

Font::~Font() = default;

std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is rejected here, before the loop below could read
    // past it.
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps only the lead byte's payload bits: 0xC3 0xA9 starts as 3, then (3 << 6) | 0x29 gives
    // 0xE9.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Font> {
    if (error) *error = path + ": " + why;
    return nullptr;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the font file");
  std::unique_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  Impl& f = *font->impl_;
  f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (f.data.empty() || !stbtt_InitFont(&f.info, f.data.data(), 0))
    return fail("not a TrueType font");
  // The scale makes ascent minus descent equal kBakePixels. Packing below uses the same pixel
  // height, so metrics, kerning and glyph images agree.
  f.scale = stbtt_ScaleForPixelHeight(&f.info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  f.ascent = static_cast<float>(ascent) * f.scale;
  f.descent = static_cast<float>(descent) * f.scale;
  f.lineGap = static_cast<float>(gap) * f.scale;

  std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
  stbtt_pack_context pack;
  // One pixel of padding separates the glyphs, so filtering at a glyph's edge does not pick up its
  // neighbour.
  if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
    return fail("cannot start the glyph atlas");
  const int packed = stbtt_PackFontRange(&pack, f.data.data(), 0, kBakePixels, kFirstChar,
                                         kCharCount, f.chars.data());
  stbtt_PackEnd(&pack);
  if (!packed) return fail("the glyphs do not fit the atlas");

  UiTexture& t = font->atlas_;
  t.id = UiSystem::newTextureId();
  t.width = t.height = kAtlasSize;
  t.rgba.resize(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4);
  // The atlas is packed top-down; textures here are stored bottom-up.
  for (int y = 0; y < kAtlasSize; ++y) {
    // Row 0 of the texture takes row 1023 of the packed atlas. The layout's texture coordinates
    // rely on this flip.
    const unsigned char* src = &alpha[static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize];
    uint8_t* dst = &t.rgba[static_cast<size_t>(y) * kAtlasSize * 4];
    for (int x = 0; x < kAtlasSize; ++x) {
      dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
      dst[x * 4 + 3] = src[x];
    }
  }
  t.version = 1;
  return font;
}

const Font* Font::standard(bool bold) {
  static std::mutex mutex;
  static std::unique_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  std::lock_guard<std::mutex> lock(mutex);
  const int i = bold ? 1 : 0;
  // Marked as tried before loading, so a failed load is neither repeated nor logged again; later
  // calls return nullptr at once.
  if (!tried[i]) {
    tried[i] = true;
    std::string error;
    fonts[i] = load(
        std::string(TARSEL_DEFAULT_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"),
        &error);
    if (!fonts[i]) Log::error("Interface text has no font: " + error);
  }
  return fonts[i].get();
}

float Font::lineHeight(float fontSize) const {
  // Descent lies below the baseline and is normally negative, so subtracting it adds to the
  // height.
  const Impl& f = *impl_;
  return (f.ascent - f.descent + f.lineGap) * fontSize / kBakePixels;
}

// Sums the advances and the kerning between neighbours in baked pixels and scales once at the end:
// 640 baked pixels at size 32 give 320. Layout moves its pen by the same steps, so alignment
// matches the drawn text.
float Font::advance(std::string_view utf8, float fontSize) const {
  const Impl& f = *impl_;
  float x = 0;
  int prev = -1;
  for (char32_t c : decodeUtf8(utf8)) {
    const int i = f.indexOf(c);
    if (prev >= 0)
      x += static_cast<float>(
               stbtt_GetCodepointKernAdvance(&f.info, prev + kFirstChar, i + kFirstChar)) *
           f.scale;
    x += f.chars[static_cast<size_t>(i)].xadvance;
    prev = i;
  }
  return x * fontSize / kBakePixels;
}

namespace {

// Splits text into lines that fit `width` (when wrapping), breaking at spaces
// and, for a word longer than a line, between its letters.
std::vector<std::string> wrapLines(const Font& font, std::string_view text, float width, float size,
                                   bool wrap) {
  std::vector<std::string> out;
  size_t start = 0;
  // The <= lets a text ending in a newline produce a last empty line: "a\n" gives "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    if (!wrap || font.advance(para, size) <= width) {
      out.emplace_back(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t space = para.find(' ', i);
        if (space == std::string_view::npos) space = para.size();
        std::string word(para.substr(i, space - i));
        // Lines grow greedily, and the whole candidate is measured each time so that the kerning
        // around the space counts.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (font.advance(candidate, size) <= width) {
          line = std::move(candidate);
        } else {
          if (!line.empty()) out.push_back(std::move(line));
          // A moved-from string has unspecified contents, so it is cleared before reuse.
          line.clear();
          // A word too long for a line by itself breaks between characters
          // (never inside a UTF-8 sequence).
          while (font.advance(word, size) > width && word.size() > 1) {
            // Finds the longest prefix that fits. The cut > 0 test accepts the first character
            // even when it is too wide, so every round removes something and the loop ends. If
            // three letters fit, "abcdefg" gives "abc" and "def", and "g" starts the next line.
            size_t cut = 0, next = 0;
            while (next < word.size()) {
              size_t n = next + 1;
              while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80)
                ++n;
              if (cut > 0 && font.advance(std::string_view(word).substr(0, n), size) > width) break;
              cut = next = n;
            }
            out.push_back(word.substr(0, cut));
            word.erase(0, cut);
          }
          line = std::move(word);
        }
        i = space + 1;
      }
      out.push_back(std::move(line));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

TextLayoutResult Font::layout(std::string_view utf8, Vec2 box,
                              const TextLayoutOptions& options) const {
  const Impl& f = *impl_;
  TextLayoutResult result;
  const float size = options.fontSize;
  // Written as !(size > 0) so that NaN is refused too; the empty result keeps font size 0.
  if (utf8.empty() || !(size > 0) || !std::isfinite(size)) return result;
  result.fontSize = size;
  const float k = size / kBakePixels;
  const float lineAdvance = lineHeight(size) * options.lineSpacing;
  result.lines = wrapLines(*this, utf8, box.x, size, options.wrap);
  // The spacing applies between lines only: three lines of height 50 at spacing 1.2 take 2 * 60 +
  // 50 = 170. There is at least one line here, so the subtraction cannot wrap around.
  const float total = lineAdvance * static_cast<float>(result.lines.size() - 1) + lineHeight(size);
  float top = box.y;  // Top alignment
  // A block 60 high in a box of 100 starts at 80, leaving 20 above and below.
  if (options.alignV == TextAlignV::Middle) top = (box.y + total) * 0.5f;
  if (options.alignV == TextAlignV::Bottom) top = total;
  float widest = 0;
  for (size_t li = 0; li < result.lines.size(); ++li) {
    const std::string& line = result.lines[li];
    const float width = advance(line, size);
    widest = std::max(widest, width);
    float x = 0;
    if (options.alignH == TextAlignH::Center) x = (box.x - width) * 0.5f;
    if (options.alignH == TextAlignH::Right) x = box.x - width;
    const float baseline = top - f.ascent * k - lineAdvance * static_cast<float>(li);
    // Glyphs are placed in baked pixels from the pen, then scaled.
    float pen = 0;
    int prev = -1;
    for (char32_t c : decodeUtf8(line)) {
      const int i = f.indexOf(c);
      if (prev >= 0)
        pen += static_cast<float>(
                   stbtt_GetCodepointKernAdvance(&f.info, prev + kFirstChar, i + kFirstChar)) *
               f.scale;
      const stbtt_packedchar& pc = f.chars[static_cast<size_t>(i)];
      // Glyphs without any area get no quad but still move the pen.
      if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
        PlacedGlyph g;
        // The packed offsets run downwards from the baseline while the box has y up, so yoff2
        // gives the bottom edge and yoff the top.
        g.min = {x + (pen + pc.xoff) * k, baseline - pc.yoff2 * k};
        g.max = {x + (pen + pc.xoff2) * k, baseline - pc.yoff * k};
        const float inv = 1.0f / kAtlasSize;
        // Mirrors v to match the flipped atlas rows, which makes the glyph's lower edge, y1, the
        // smaller v.
        g.uvMin = {pc.x0 * inv, 1 - pc.y1 * inv};
        g.uvMax = {pc.x1 * inv, 1 - pc.y0 * inv};
        result.glyphs.push_back(g);
      }
      pen += pc.xadvance;
      prev = i;
    }
  }
  result.size = {widest, total};
  return result;
}

}  // namespace engine
