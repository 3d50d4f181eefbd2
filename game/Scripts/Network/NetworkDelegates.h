#pragma once

#include <functional>
#include <optional>

namespace tarsel {

// The callbacks of a request. The error callback gets no value: a failed
// request has no answer to hand on.
struct NetworkDelegates {
  template <class T>
  using ResponseDelegate = std::function<void(const T&)>;
  template <class T>
  using ErrorDelegate = std::function<void(const std::optional<T>&)>;
};

}  // namespace tarsel
