#include "engine/core/Validate.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

Validation::Handler& handler() {
  static Validation::Handler current;
  return current;
}

}  // namespace

void Validation::fail(std::string_view what) {
  if (handler()) {
    handler()(what);
    return;
  }
  Log::error("validation failed: " + std::string(what));
  std::abort();
}

Validation::Handler Validation::setHandler(Handler next) {
  Handler previous = std::move(handler());
  handler() = std::move(next);
  return previous;
}

}  // namespace engine
