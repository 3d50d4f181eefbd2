/*
 * Pairs each widget object name with its constant id in one table, built on the first call and
 * shared by reference afterwards.
 */
#include "game/kit/UiTouchItems.h"

namespace tarsel {

const VantorUtils::FieldTable& UiTouchItems::Fields() {
  static const VantorUtils::FieldTable fields = {
      {"DevToolCloseBtn", DevToolCloseBtn},           {"DevToolBtn", DevToolBtn},
      {"CanvasDialogNegative", CanvasDialogNegative}, {"CanvasDialogNeutral", CanvasDialogNeutral},
      {"CanvasDialogPositive", CanvasDialogPositive},
  };
  return fields;
}

}  // namespace tarsel
