#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

struct UiTexture;

// A picture on the interface: a sprite (an icon shape by name, see
// SpriteAtlas) tinted by a colour. The renderer draws it; game code reads
// and changes the colour.
class Image : public Component {
 public:
  enum class Type { Auto, Simple, Sliced };

  Color color = Color::white();
  // Empty: a plain rectangle of the colour.
  std::string sprite;
  // Whether taps on it count as taps on the interface.
  bool raycastTarget = true;
  // Sliced keeps the sprite's corners at their size and stretches the middle
  // (panels); Auto slices the sprites that have borders ("rounded").
  Type type = Type::Auto;
  // Keeps the sprite's proportions inside the rectangle (icons).
  bool preserveAspect = false;
  // Sprite pixels per canvas unit for sliced corners: 2 draws them half size.
  float pixelsPerUnit = 1;
  // A picture made at run time (a blurred capture, say) shown instead of the
  // sprite; the owner keeps it alive while it is set.
  const UiTexture* texture = nullptr;
};

}  // namespace engine
