#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// A picture the interface hands to the renderer: RGBA8, rows bottom-up.
// `version` changes whenever the pixels do, so the renderer re-uploads.
struct UiTexture {
  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;
};

// One textured, tinted quad in screen pixels (origin bottom left). Corners go
// bottom-left, bottom-right, top-right, top-left, so rotated widgets need no
// other shape. `texture` 0 is plain colour.
struct UiQuad {
  std::array<Vec2, 4> corners;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  Color color = Color::white();
  int texture = 0;
};

// Everything the canvas draws this frame, back to front. The interface fills
// it; the renderer only reads it, so drawing needs no knowledge of widgets.
class UiDrawList {
 public:
  void clear() {
    quads.clear();
    textures.clear();
  }

  std::vector<UiQuad> quads;
  // Every texture a quad refers to, by id; owned by the interface.
  std::vector<const UiTexture*> textures;
};

}  // namespace engine
