#include "game/Scripts/GameController/FrameListenerList.h"

#include <algorithm>

namespace tarsel {

bool FrameListenerList::add(FrameListener* listener) {
  if (!listener || contains(listener)) return false;
  items_.push_back(listener);
  return true;
}

bool FrameListenerList::remove(FrameListener* listener) {
  const auto it = std::find(items_.begin(), items_.end(), listener);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

bool FrameListenerList::contains(const FrameListener* listener) const {
  return std::find(items_.begin(), items_.end(), listener) != items_.end();
}

}  // namespace tarsel
