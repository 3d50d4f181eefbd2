#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A picture on the interface: a sprite (an icon shape by name, or an image
// resource path) tinted by a colour. The renderer draws it; game code reads
// and changes the colour.
class Image : public Component {
 public:
  Color color = Color::white();
  std::string sprite;
  // Whether taps on it count as taps on the interface.
  bool raycastTarget = true;
};

}  // namespace engine
