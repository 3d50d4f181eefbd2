#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

// Fades one colour parameter of a material from its old colour to a new one
// over one second, whatever the frame rate. The owner calls OnLateUpdate
// every late frame. Without a material it still keeps the faded value, which
// Current() gives.
class MaterialColorShiftHelper {
 public:
  // Seconds a fade lasts.
  static constexpr float DURATION_COLOR_SHIFT = 1.0f;

  // Writes color × colorMultiplier into the parameter at once.
  MaterialColorShiftHelper(std::string_view shaderParamName, MaterialParameters* material,
                           engine::Color color, float colorMultiplier = 1.0f);

  // Fades from the colour being faded to towards newColor.
  void SetNewColor(engine::Color newColor);
  // Advances the fade by `deltaTime` seconds and writes the colour.
  void OnLateUpdate(float deltaTime);
  bool IsFading() const { return timeLeftForColorShifting < 1.0f; }
  // The value last written (multiplier applied).
  engine::Color Current() const { return written_; }

  // Fields, in the order the rest of the game knows them.
  std::string shaderParamName;
  engine::Color colorCurrent;
  MaterialParameters* material = nullptr;
  engine::Color colorOld;
  // Fade progress from 0 to 1; 1 or more is idle.
  float timeLeftForColorShifting = 1.0f;
  float colorMultiplier = 1.0f;

 private:
  void Write(engine::Color color);

  engine::Color written_;
};

}  // namespace tarsel
