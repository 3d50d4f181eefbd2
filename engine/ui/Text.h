#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// A text box on the interface. Game code sets `text` (UTF-8); the canvas lays
// it out inside the node's rectangle.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();
  // Pixels at the canvas's reference resolution.
  float fontSize = 48;
  bool bold = false;

  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  // Breaks lines at spaces (and inside words longer than a line) to fit the
  // rectangle's width; off, only "\n" breaks a line.
  bool wrap = true;
  // Line advance as a multiple of the font's own line height.
  float lineSpacing = 1;
  // Shrinks the font, down to minFontSize, until the text fits the rectangle.
  bool autoShrink = false;
  float minFontSize = 16;
  // A copy drawn behind the text, moved by shadowOffset (canvas units).
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset{3, -3};
  // Whether taps on it count as taps on the interface.
  bool raycastTarget = false;
};

}  // namespace engine
