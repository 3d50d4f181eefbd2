/*
 * Writes a material colour scaled by a multiplier, at once on construction and then step by step
 * during a fade. SetNewColor restarts the progress, and each OnLateUpdate blends and writes until
 * it reaches 1.
 */
#include "game/light/MaterialColorShiftHelper.h"

#include <algorithm>

#include "game/light/MaterialParameters.h"

namespace tarsel {

MaterialColorShiftHelper::MaterialColorShiftHelper(std::string_view shaderParamName,
                                                   MaterialParameters* material,
                                                   engine::Color color, float colorMultiplier)
    : shaderParamName(shaderParamName),
      colorCurrent(color),
      material(material),
      colorOld(color),
      colorMultiplier(colorMultiplier) {
  Write(color);
}

void MaterialColorShiftHelper::SetNewColor(engine::Color newColor) {
  // A call in mid-fade starts from the earlier target, not from the blend last written.
  colorOld = colorCurrent;
  colorCurrent = newColor;
  timeLeftForColorShifting = 0;
}

void MaterialColorShiftHelper::OnLateUpdate(float deltaTime) {
  if (timeLeftForColorShifting >= 1.0f) return;
  timeLeftForColorShifting += deltaTime / DURATION_COLOR_SHIFT;
  // The clamp makes the last write exact: progress 0.98 plus 0.05 gives 1.03, blended as 1.
  Write(engine::Color::lerp(colorOld, colorCurrent,
                            std::clamp(timeLeftForColorShifting, 0.0f, 1.0f)));
}

void MaterialColorShiftHelper::Write(engine::Color color) {
  const float m = colorMultiplier;
  written_ = {color.r * m, color.g * m, color.b * m, color.a * m};
  if (material) material->SetColor(shaderParamName, written_);
}

}  // namespace tarsel
