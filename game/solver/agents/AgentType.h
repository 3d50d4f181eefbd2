#pragma once

#include <cstdint>

namespace tarsel {

// Which policy an agent plays by.
enum class AgentType : int32_t {
  LENS = 0,
  MIRROR = 1,
  MOVE = 2,
};

}  // namespace tarsel
