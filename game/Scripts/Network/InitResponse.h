#pragma once

#include <cstdint>

#include "game/Scripts/Network/BaseResponse.h"

namespace tarsel {

// The service's answer to the start-up request, also the stored record under
// "zxcvbnmmhh5" that the menu reads `isAdEnabled` from. Missing members read
// 0 and false; a member of the wrong type (or a number out of range) makes
// the whole answer unreadable.
class InitResponse : public BaseResponse {
 public:
  int32_t statusCode = 0;
  bool isAdEnabled = false;

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("statusCode", self.statusCode);
    f.field("isAdEnabled", self.isAdEnabled);
  }

  bool operator==(const InitResponse&) const = default;
};

}  // namespace tarsel
