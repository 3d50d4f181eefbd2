#pragma once

namespace tarsel {

// What kind of entry a developer panel row is.
enum class DevToolType {
  // A row with a tick that toggles on every tap.
  CHECK = 0,
  // A plain row.
  BUTTON = 1,
};

}  // namespace tarsel
