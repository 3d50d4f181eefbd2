#pragma once

#include <string_view>

#include "engine/scene/Behaviour.h"

namespace engine {
class AdsProvider;
class Node;
}  // namespace engine

namespace tarsel {

// The banner of the local ads service: a strip across the bottom of the
// screen, shown while a banner is loaded and not hidden. It is exactly as
// tall as the room the settings bar makes for it.
class AdBannerStrip : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_BANNER = "AdBanner";
  static constexpr std::string_view TEXT_BANNER = "ADVERTISEMENT  -  your banner here";
  // Canvas units; the same as GameUiSettingsController::BANNER_HEIGHT.
  static constexpr float HEIGHT = 75.0f;

  explicit AdBannerStrip(engine::AdsProvider& ads) : ads_(ads) {}

  bool IsShown() const;
  engine::Node* tBanner = nullptr;

 protected:
  void onAttach() override;
  void onUpdate() override;

 private:
  engine::AdsProvider& ads_;
};

}  // namespace tarsel
