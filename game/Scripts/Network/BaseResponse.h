#pragma once

namespace tarsel {

// Base of the service's answers; it has no members of its own.
class BaseResponse {
 public:
  bool operator==(const BaseResponse&) const = default;
};

}  // namespace tarsel
