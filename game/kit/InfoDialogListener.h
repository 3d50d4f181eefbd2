/*
 * Interface for learning, by id, which dialog was dismissed.
 */
#pragma once

#include <cstdint>

namespace tarsel {

class InfoDialogListener {
 public:
  virtual ~InfoDialogListener() = default;
  virtual void onDialogClosed(int32_t dialogId) = 0;
};

}  // namespace tarsel
