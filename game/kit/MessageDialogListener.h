#pragma once

#include <cstdint>

namespace tarsel {

// Told which button closed a message dialog; the id says which message it was.
class MessageDialogListener {
 public:
  virtual ~MessageDialogListener() = default;
  virtual void onDialogNegative(int32_t dialogId) = 0;
  virtual void onDialogPositive(int32_t dialogId) = 0;
};

}  // namespace tarsel
