#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class MaterialParameters;
}

namespace tarsel {

// A ground whose material blends three colours from top to bottom. Designers
// change the colours on the component; it sends the ones that changed to the
// material every frame. Until all three are set (none the all-zero colour)
// it sends nothing.
class LevelGroundController : public engine::Behaviour {
 public:
  engine::Color top = engine::Color::clear();
  engine::Color mid = engine::Color::clear();
  engine::Color bot = engine::Color::clear();
  // Where the middle colour sits, 0 (bottom) to 1 (top).
  float middle = 0.5f;

  void onStart() override;
  void onUpdate() override;

  // What was last sent; empty until sent once.
  std::optional<engine::Color> _top, _bot, _mid;
  std::optional<float> _middle;
  engine::MaterialParameters* material = nullptr;
};

}  // namespace tarsel
