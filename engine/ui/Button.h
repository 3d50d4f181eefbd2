#pragma once

#include <functional>

#include "engine/input/Event.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A widget that reports clicks: a finger that went down on it and is lifted
// over it again. The node's Image (or Text) is what the finger has to hit;
// it is tinted while pressed and while the button takes no clicks.
class Button : public Component {
 public:
  // Off: presses are ignored (the button still swallows the tap).
  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  ListenerHandle addClickListener(std::function<void()> listener) {
    return clicks_.add(std::move(listener));
  }
  void removeAllClickListeners() { clicks_.removeAll(); }
  size_t clickListenerCount() const { return clicks_.size(); }
  // Calls the click listeners when the button takes clicks (its own flag and
  // every opacity group above it); returns whether it did.
  bool click();
  // Its own flag and those of the opacity groups above it.
  bool isInteractable() const;
  // A finger that went down on it is still down.
  bool pressed() const { return presses_ > 0; }

 private:
  friend class UiSystem;
  Event<> clicks_;
  int presses_ = 0;
};

}  // namespace engine
