/*
 * Drops null fingers and those the flags exclude, then checks the count: three left when two are
 * required gives an empty list.
 */
#include "engine/input/FingerFilter.h"

namespace engine {

FingerList FingerFilter::apply(const FingerList& fingers) const {
  FingerList out;
  for (const Finger* f : fingers) {
    if (!f) continue;
    if (ignoreStartedOverGui && f->startedOverGui) continue;
    if (ignoreIsOverGui && f->isOverGui) continue;
    out.push_back(f);
  }
  if (requiredFingerCount > 0 && static_cast<int>(out.size()) != requiredFingerCount) out.clear();
  return out;
}

}  // namespace engine
