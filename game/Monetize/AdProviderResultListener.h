#pragma once

#include <string>

#include "game/Monetize/AdType.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

// Receives the results of the ad wrappers. The calls come from the ads
// service's callbacks on the main loop; a dialog that changes its widgets in
// answer records the change and applies it at its next physics step.
class AdProviderResultListener : public FrameListener {
 public:
  virtual void OnAdLoadFailed(const std::string& /*errorMessage*/, AdType /*adtype*/) {}
  virtual void OnAdLoaded(AdType /*adType*/) {}
  virtual void OnAdRewarded(AdType /*adType*/) {}
  virtual void OnAdClosed(AdType /*adType*/) {}
};

}  // namespace tarsel
