#pragma once

#include <memory>

namespace engine {

// An owner's proof of life for callbacks that may outlive it (a tween's
// completion, a fade's end, a delayed call): the callback keeps token() and
// does nothing once it has expired. A copy of the owner has a life of its own.
class Liveness {
 public:
  using Token = std::weak_ptr<void>;

  Liveness() = default;
  Liveness(const Liveness&) {}
  Liveness& operator=(const Liveness&) { return *this; }

  Token token() const { return alive_; }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
