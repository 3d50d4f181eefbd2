#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Validation builds (the TARSEL_VALIDATE build option, on in the sanitizer
// run) check every fast path against its plain twin as it runs, and fail
// loudly on the first difference.
#ifdef TARSEL_VALIDATE
inline constexpr bool kValidate = true;
#else
inline constexpr bool kValidate = false;
#endif

class Validation {
 public:
  using Handler = std::function<void(std::string_view)>;

  // Logs what differs and aborts, unless a handler is installed (tests that
  // break a cache on purpose install one).
  static void fail(std::string_view what);
  // Returns the previous handler so a scope can put it back; an empty one
  // restores the abort.
  static Handler setHandler(Handler handler);
};

}  // namespace engine
