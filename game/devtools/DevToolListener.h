#pragma once

namespace tarsel {

class DevToolItem;

// Told when a developer panel entry is pressed (a CHECK entry after its tick
// has changed).
class DevToolListener {
 public:
  virtual ~DevToolListener() = default;
  virtual void onDevToolClicked(DevToolItem& devToolItem) = 0;
};

}  // namespace tarsel
