#pragma once

#include <memory>

namespace engine {

// Returned when a handler is added to an Event; remove() takes it out again.
// Copies refer to the same handler. Removing is safe at any time: inside a
// call of that same event, twice, or after the event itself is gone.
class ListenerHandle {
 public:
  // What the event keeps per handler; the handle only watches it.
  struct Token {
    bool removed = false;
  };

  ListenerHandle() = default;
  explicit ListenerHandle(std::weak_ptr<Token> token) : token_(std::move(token)) {}

  void remove();
  // True while the handler is still registered with a live event.
  bool active() const;

 private:
  std::weak_ptr<Token> token_;
};

}  // namespace engine
