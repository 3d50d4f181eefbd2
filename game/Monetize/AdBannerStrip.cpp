/*
 * Mirrors the ads service's banner state on screen: onAttach() builds the strip hidden, then
 * onUpdate() polls bannerVisible() and switches the strip to match.
 */
#include "game/Monetize/AdBannerStrip.h"

#include <string>

#include "engine/platform/AdsProvider.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace tarsel {

void AdBannerStrip::onAttach() {
  tBanner = node()->createChild(std::string(GO_BANNER));
  auto* rect = tBanner->addComponent<engine::UiRect>();
  // Anchored to both bottom corners, so a width delta of 0 spans the full canvas width.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};
  rect->pivot = {0.5f, 0};
  rect->sizeDelta = {0, HEIGHT};
  auto* image = tBanner->addComponent<engine::Image>();
  image->color = engine::Color::hex(0xF4F1E8);
  engine::Node* label = tBanner->createChild("TxtAdBanner");
  auto* text = label->addComponent<engine::Text>();
  text->text = std::string(TEXT_BANNER);
  text->fontSize = 36;
  text->bold = true;
  text->color = engine::Color::hex(0x3A4A5E);
  tBanner->setActive(false);
}

bool AdBannerStrip::IsShown() const {
  return tBanner && tBanner->activeSelf();
}

void AdBannerStrip::onUpdate() {
  const bool visible = ads_.bannerVisible();
  // Only the child is switched, so this component's own node stays active and goes on polling
  // while the strip is hidden.
  if (tBanner && tBanner->activeSelf() != visible) tBanner->setActive(visible);
}

}  // namespace tarsel
