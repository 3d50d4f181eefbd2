#pragma once

#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

// The fixed ids that touch-routed widgets take from their object names.
struct UiTouchItems {
  static constexpr int DevToolCloseBtn = 99;
  static constexpr int DevToolBtn = 100;
  static constexpr int CanvasDialogNegative = 901;
  static constexpr int CanvasDialogNeutral = 902;
  static constexpr int CanvasDialogPositive = 903;

  // Name to id, for VantorUtils::getFieldValueByName.
  static const VantorUtils::FieldTable& Fields();
};

}  // namespace tarsel
