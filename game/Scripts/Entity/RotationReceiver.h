#pragma once

namespace tarsel {

// Told by the shared rotation control before and after it turns an entity,
// so a light source or mirror can pause and resume its beams.
class RotationReceiver {
 public:
  virtual ~RotationReceiver() = default;
  virtual void StartRotation() = 0;
  virtual void FinishRotation() = 0;
};

}  // namespace tarsel
