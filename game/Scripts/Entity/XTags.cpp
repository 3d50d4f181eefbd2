/*
 * Sorts tags into turnable and movable kinds by exact, case-sensitive comparison; an unknown tag
 * is neither.
 */
#include "game/Scripts/Entity/XTags.h"

namespace tarsel {

bool XTags::IsSelectable(std::string_view tag) {
  return CanRotate(tag) || CanMove(tag);
}

bool XTags::CanRotate(std::string_view tag) {
  return tag == LENS || tag == MIRROR;
}

bool XTags::CanMove(std::string_view tag) {
  return tag == STONE || tag == WOOD;
}

}  // namespace tarsel
