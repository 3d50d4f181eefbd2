#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/input/ListenerHandle.h"

namespace engine {

// A list of handlers called in the order they were added. Handlers may add
// or remove handlers (themselves included) while being called: removed ones
// are skipped at once, added ones are first called by the next invoke. A
// handler may even delete the object that owns the event; the call then stops.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ListenerHandle add(Handler handler) {
    prune();
    if (!handler) return {};
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slots_.push_back(slot);
    return ListenerHandle(std::weak_ptr<ListenerHandle::Token>(slot));
  }

  void removeAll() {
    for (auto& slot : slots_)
      slot->removed = true;
    slots_.clear();
  }

  void invoke(Args... args) {
    if (slots_.empty()) return;
    // A copy, so handlers can change the list (or delete this) meanwhile.
    std::vector<std::shared_ptr<Slot>> snapshot = slots_;
    const Liveness::Token alive = alive_.token();
    for (const auto& slot : snapshot) {
      if (slot->removed) continue;
      slot->handler(args...);
      if (alive.expired()) return;
    }
    prune();
  }

  size_t size() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->removed; }));
  }
  bool empty() const { return size() == 0; }

 private:
  struct Slot : ListenerHandle::Token {
    Handler handler;
  };

  void prune() {
    std::erase_if(slots_, [](const auto& s) { return s->removed; });
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  Liveness alive_;
};

}  // namespace engine
