#pragma once

#include <cstddef>
#include <vector>

#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

// Listeners in calling order, each at most once. A walk may be changed by the
// calls it makes: a listener removed meanwhile is skipped, one added meanwhile
// waits for the next walk, and a call that deletes the list ends the walk.
class FrameListenerList {
 public:
  FrameListenerList() = default;
  ~FrameListenerList() {
    if (gone_) *gone_ = true;
  }
  FrameListenerList(const FrameListenerList&) = delete;
  FrameListenerList& operator=(const FrameListenerList&) = delete;

  // Appends; false (and no change) for nullptr or a listener already there.
  bool add(FrameListener* listener);
  bool remove(FrameListener* listener);
  bool contains(const FrameListener* listener) const;
  void clear();

  size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }
  // In calling order; during a walk, removed listeners show as nullptr.
  const std::vector<FrameListener*>& items() const { return items_; }

  // Walked every frame by every entity, so it neither copies the list nor
  // allocates: removals during a walk leave a hole that is closed after it.
  template <class Call>
  void forEach(Call&& call) {
    if (items_.empty()) return;
    bool gone = false;
    bool* const outer = gone_;
    gone_ = &gone;
    ++walking_;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
      FrameListener* listener = items_[i];
      if (!listener) continue;
      call(*listener);
      if (gone) {
        // The list is deleted; tell the walks around this one.
        if (outer) *outer = true;
        return;
      }
    }
    gone_ = outer;
    if (--walking_ == 0 && holes_ > 0) closeHoles();
  }

 private:
  void closeHoles();

  std::vector<FrameListener*> items_;
  size_t holes_ = 0;
  int walking_ = 0;
  // Set by the destructor for the innermost walk under way.
  bool* gone_ = nullptr;
};

}  // namespace tarsel
