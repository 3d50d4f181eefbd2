#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A text box on the interface. Game code sets `text`; the canvas lays it out
// inside the node's rectangle.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();
  // Pixels at the canvas's reference resolution.
  float fontSize = 48;
  bool bold = false;
};

}  // namespace engine
