#pragma once

#include <string>

#include "game/Monetize/AdLifeCycle.h"

namespace engine {
class AdsProvider;
}

namespace tarsel {

// The rewarded video, loaded on demand. The reward reaches the listener only
// when the video is closed after the service reported it watched to its end;
// closing it early gives OnAdClosed instead.
class XRewardedAd : public AdLifeCycle {
 public:
  XRewardedAd(engine::AdsProvider& ads, std::string adUnitId);

  void Initialize() override;
  void SetListener(AdProviderResultListener* newListener) override { listener = newListener; }
  void LoadAd() override;
  void ShowAd() override;
  const std::string& GetAdUnitId() const override { return adUnitId_; }

  AdProviderResultListener* Listener() const { return listener; }
  bool ShowsImmediately() const { return showImmediately; }

 private:
  void OnLoaded();
  void OnLoadFailed();
  void OnRewarded();
  void OnClosed();

  engine::AdsProvider& ads_;
  std::string adUnitId_;
  bool initialized_ = false;
  AdProviderResultListener* listener = nullptr;
  bool showImmediately = false;
  bool isCompleted = false;
};

}  // namespace tarsel
