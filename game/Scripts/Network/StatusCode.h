#pragma once

#include <cstdint>

namespace tarsel {

// The `statusCode` values the init service answers with.
class StatusCode {
 public:
  static constexpr int32_t SUCCESS = 200;
  static constexpr int32_t NOT_FOUND = 404;
  static constexpr int32_t SOFT_UPDATE = -1;
  static constexpr int32_t FORCE_UPDATE = -2;
};

}  // namespace tarsel
