#pragma once

#include <array>
#include <functional>

#include "engine/input/Event.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

enum class PointerEventKind { Down, Up, Enter, Exit, Click };

struct PointerEventData {
  PointerEventKind kind = PointerEventKind::Down;
  // The finger's pointer id (TouchInput::kMouseIndex for the mouse).
  int pointerIndex = 0;
  // Screen pixels, bottom-left origin.
  Vec2 screenPosition;
};

// Hands a widget's pointer events to code: down and up (the up goes to the
// widget that took the down, wherever the finger is lifted), enter and exit
// (the finger moving onto or off the widget) and click (lifted over the
// widget it went down on). The UiSystem sends them.
class PointerRelay : public Component {
 public:
  using Handler = std::function<void(const PointerEventData&)>;

  ListenerHandle add(PointerEventKind kind, Handler handler) {
    return events_[index(kind)].add(std::move(handler));
  }
  void removeAll() {
    for (auto& e : events_)
      e.removeAll();
  }
  size_t count(PointerEventKind kind) const { return events_[index(kind)].size(); }
  // Calls the handlers of that kind.
  void dispatch(const PointerEventData& event) { events_[index(event.kind)].invoke(event); }

 private:
  static size_t index(PointerEventKind kind) { return static_cast<size_t>(kind); }
  std::array<Event<const PointerEventData&>, 5> events_;
};

}  // namespace engine
