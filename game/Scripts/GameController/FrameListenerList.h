#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

// Listeners in calling order, each at most once. A walk may be changed by the
// calls it makes: a listener removed meanwhile is skipped, one added meanwhile
// waits for the next walk, and a call that deletes the list ends the walk.
class FrameListenerList {
 public:
  FrameListenerList() = default;
  FrameListenerList(const FrameListenerList&) = delete;
  FrameListenerList& operator=(const FrameListenerList&) = delete;

  // Appends; false (and no change) for nullptr or a listener already there.
  bool add(FrameListener* listener);
  bool remove(FrameListener* listener);
  bool contains(const FrameListener* listener) const;
  void clear() { items_.clear(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  FrameListener* operator[](size_t index) const { return items_[index]; }
  const std::vector<FrameListener*>& items() const { return items_; }

  template <class Call>
  void forEach(Call&& call) {
    if (items_.empty()) return;
    const std::vector<FrameListener*> snapshot = items_;
    const std::weak_ptr<char> alive = alive_;
    for (FrameListener* listener : snapshot) {
      if (!contains(listener)) continue;
      call(*listener);
      if (alive.expired()) return;
    }
  }

 private:
  std::vector<FrameListener*> items_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace tarsel
