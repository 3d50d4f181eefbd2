/*
 * Keeps delayed callbacks in an unsorted vector and runs them against a clock that moves only in
 * pump(). The posting number breaks ties.
 */
#include "engine/platform/PlatformEvents.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void PlatformEvents::post(Callback callback, double delaySeconds) {
  if (!callback) return;
  if (!(delaySeconds > 0)) delaySeconds = 0;
  entries_.push_back(Entry{now_ + delaySeconds, nextOrder_++, std::move(callback)});
}

int PlatformEvents::pump(double dtSeconds) {
  if (dtSeconds > 0 && std::isfinite(dtSeconds)) now_ += dtSeconds;
  // Callbacks posted during this pump get numbers from here up, which the scan skips.
  const uint64_t postedBefore = nextOrder_;
  int ran = 0;
  for (;;) {
    // Picked one at a time: a callback may post or clear entries.
    auto next = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->due > now_ || it->order >= postedBefore) continue;
      if (next == entries_.end() || it->due < next->due ||
          (it->due == next->due && it->order < next->order)) {
        next = it;
      }
    }
    if (next == entries_.end()) break;
    // Moved out and erased first, since the callback may post or clear and so invalidate the
    // iterator.
    Callback callback = std::move(next->callback);
    entries_.erase(next);
    callback();
    ++ran;
  }
  return ran;
}

}  // namespace engine
