#pragma once

#include "engine/input/Finger.h"

namespace engine {

// Picks the fingers a gesture should use. Start from the defaults and change
// what differs.
struct FingerFilter {
  // Skip fingers that went down over the user interface (a drag that starts
  // on a button must not turn the camera).
  bool ignoreStartedOverGui = true;
  // Skip fingers that are over the user interface now.
  bool ignoreIsOverGui = false;
  // 0 takes any number; otherwise exactly this many fingers must remain after
  // the other rules, or none are returned. Negative counts as 0.
  int requiredFingerCount = 0;

  FingerList apply(const FingerList& fingers) const;
};

}  // namespace engine
