/*
 * Edits the ordered listener list so that changes made during a walk don't move the entries still
 * to be called.
 */
#include "game/Scripts/GameController/FrameListenerList.h"

#include <algorithm>

namespace tarsel {

bool FrameListenerList::add(FrameListener* listener) {
  if (!listener || contains(listener)) return false;
  items_.push_back(listener);
  return true;
}

bool FrameListenerList::remove(FrameListener* listener) {
  if (!listener) return false;
  const auto it = std::find(items_.begin(), items_.end(), listener);
  if (it == items_.end()) return false;
  // Erasing mid-walk would shift later listeners down one index, and the walk would skip one.
  if (walking_ > 0) {
    *it = nullptr;
    ++holes_;
  } else {
    items_.erase(it);
  }
  return true;
}

void FrameListenerList::clear() {
  if (walking_ > 0) {
    for (FrameListener*& l : items_) {
      // Slots emptied earlier are already in holes_; counting them twice would make size() wrong.
      if (l) ++holes_;
      l = nullptr;
    }
  } else {
    items_.clear();
    holes_ = 0;
  }
}

bool FrameListenerList::contains(const FrameListener* listener) const {
  return listener && std::find(items_.begin(), items_.end(), listener) != items_.end();
}

void FrameListenerList::closeHoles() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  holes_ = 0;
}

}  // namespace tarsel
