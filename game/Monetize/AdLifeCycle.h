#pragma once

#include <string>

namespace tarsel {

class AdProviderResultListener;

// What every ad wrapper offers the controller.
class AdLifeCycle {
 public:
  virtual ~AdLifeCycle() = default;
  virtual void Initialize() = 0;
  // Null detaches the listener.
  virtual void SetListener(AdProviderResultListener* listener) = 0;
  virtual void LoadAd() = 0;
  virtual void ShowAd() = 0;
  virtual const std::string& GetAdUnitId() const = 0;
};

}  // namespace tarsel
