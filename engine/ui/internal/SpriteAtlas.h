#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// One picture in the sprite atlas. `border` (pixels: left, bottom, right,
// top) marks the corners that a sliced image keeps at their size.
struct Sprite {
  Vec2 uvMin, uvMax;
  Vec2 pixelSize;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool hasBorder() const {
    return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
  }
};

// The interface's icon shapes, drawn on the CPU with antialiased edges into
// one white-on-transparent texture that images tint: "white", "square",
// "rounded" (a panel with round corners, sliced), "circle", "ring", "star",
// "heart", "fruit" (also "apple"), "drop", "leaf", "diamond", "hexagon",
// "triangle", "arrow" (pointing right), "coin", "check", "cross", "pause",
// "gear", "hint" (also "bulb"), "play".
class SpriteAtlas {
 public:
  static constexpr int kCellPixels = 128;

  SpriteAtlas();
  // The process's atlas, drawn on first use.
  static const SpriteAtlas& standard();

  const UiTexture& texture() const { return texture_; }
  // nullptr for a name that is not in the atlas.
  const Sprite* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  UiTexture texture_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
