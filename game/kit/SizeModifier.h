#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Behaviour.h"

namespace tarsel {

// Keeps an interface rectangle out of the screen's notch and rounded
// corners, the way the original scenes placed their bars. The safe area
// comes from the scene's UiSystem (pixels); values are turned into canvas
// units by the canvas's scale. New content uses the engine's UiSafeArea.
class SizeModifier : public engine::Behaviour {
 public:
  enum class Position { TOP_OF_SCREEN = 0, BOTTOM_OF_SCREEN = 1, FILL = 2 };
  // The development emulation of a notched phone, as fractions of the screen
  // that the formulas take as pixels (it only serves development).
  static constexpr float EMULATED_X = 0, EMULATED_Y = 0.04187192f, EMULATED_WIDTH = 1,
                         EMULATED_HEIGHT = 0.9039409f;

  Position position = Position::TOP_OF_SCREEN;
  bool iPhoneX = false;
  bool tempValue = false;

  // Applies a safe area (x, y from the bottom-left, width, height; pixels)
  // to the node's UiRect; H is the screen height in pixels.
  void Apply(float x, float y, float width, float height);

 protected:
  void onStart() override;
  void onFixedUpdate() override;

 private:
  void ApplyScreenSafeArea();
  float scale_ = 1;
};

}  // namespace tarsel
