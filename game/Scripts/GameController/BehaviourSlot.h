#pragma once

#include <cstddef>
#include <type_traits>

#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

// A pointer to one behaviour of an entity that also keeps the views the
// entity controller calls it through. Assigning the behaviour fills them at
// the assignment, where the behaviour's class is complete, so the controller
// itself only needs the class declared.
template <class T>
class BehaviourSlot {
 public:
  BehaviourSlot() = default;

  BehaviourSlot& operator=(T* behaviour) {
    if (!behaviour) {
      reset();
      return *this;
    }
    RotationReceiver* receiver = nullptr;
    if constexpr (std::is_base_of_v<RotationReceiver, T>) receiver = behaviour;
    bind(behaviour, static_cast<FrameListener*>(behaviour), receiver);
    return *this;
  }
  BehaviourSlot& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // The three views given apart. `typed` may be null when only the listener
  // side is known; the slot then counts as empty for typed use but its
  // listener is still called.
  void bind(T* typed, FrameListener* listener, RotationReceiver* receiver = nullptr) {
    typed_ = typed;
    listener_ = listener;
    receiver_ = receiver;
  }
  void reset() { bind(nullptr, nullptr, nullptr); }

  T* get() const { return typed_; }
  T* operator->() const { return typed_; }
  explicit operator bool() const { return typed_ != nullptr; }
  FrameListener* listener() const { return listener_; }
  RotationReceiver* receiver() const { return receiver_; }

 private:
  T* typed_ = nullptr;
  FrameListener* listener_ = nullptr;
  RotationReceiver* receiver_ = nullptr;
};

}  // namespace tarsel
