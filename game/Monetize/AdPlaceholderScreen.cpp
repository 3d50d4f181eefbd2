/*
 * Draws the full-screen ad that the ads service is playing and lets the player close it. The
 * service holds the truth: it calls Present() when an ad opens, and Refresh() then asks it on each
 * update what is showing, how long was watched and whether to hide. Attach() puts the screen in a
 * scene, onEnable() registers it as the service's presenter and onDestroy() withdraws it.
 */
#include "game/Monetize/AdPlaceholderScreen.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Monetize/AdBannerStrip.h"

namespace tarsel {
namespace {

engine::Node* Widget(engine::Node* parent, std::string_view name, engine::Vec2 anchor,
                     engine::Vec2 size, engine::Vec2 position = {}) {
  engine::Node* node = parent->createChild(std::string(name));
  node->addComponent<engine::UiRect>()->pin(anchor, size, position);
  return node;
}

engine::Text* Label(engine::Node* parent, std::string_view name, engine::Vec2 position,
                    engine::Vec2 size, float fontSize, engine::Color color, bool bold) {
  engine::Node* node = Widget(parent, name, {0.5f, 0.5f}, size, position);
  auto* text = node->addComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  text->bold = bold;
  text->shadow = bold;
  return text;
}

}  // namespace

AdPlaceholderScreen::AdPlaceholderScreen(engine::AdsProvider& ads) : ads_(ads) {}

AdPlaceholderScreen* AdPlaceholderScreen::Attach(engine::Scene& scene, engine::AdsProvider& ads) {
  engine::Node* root = scene.createNode(std::string(GO_ROOT));
  auto* canvas = root->addComponent<engine::Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortOrder = SORT_ORDER;
  root->addComponent<AdBannerStrip>(ads);
  return root->addComponent<AdPlaceholderScreen>(ads);
}

void AdPlaceholderScreen::onAttach() {
  Build();
}

// Called from onAttach() and again from Present(); built_ turns the later call into a no-op, so
// the widgets are made once whichever comes first.
void AdPlaceholderScreen::Build() {
  if (built_) return;
  built_ = true;
  // Covers the whole screen and swallows every tap while the ad plays.
  tScreen = node()->createChild(std::string(GO_SCREEN));
  auto* shade = tScreen->addComponent<engine::Image>();
  shade->color = engine::Color(0.02f, 0.03f, 0.06f, 0.96f);

  engine::Node* panel = Widget(tScreen, "Panel", {0.5f, 0.5f}, {900, 760});
  auto* panelImage = panel->addComponent<engine::Image>();
  panelImage->sprite = "rounded";
  panelImage->color = engine::Color::hex(0x1E3350, 0.98f);

  txtTitle =
      Label(panel, TXT_AD_TITLE, {0, 280}, {800, 100}, 72, engine::Color::hex(0xFFD23F), true);
  engine::Node* play = Widget(panel, "ImgAdPlay", {0.5f, 0.5f}, {220, 220}, {0, 60});
  auto* playImage = play->addComponent<engine::Image>();
  playImage->sprite = "play";
  playImage->preserveAspect = true;
  playImage->raycastTarget = false;
  txtCountdown =
      Label(panel, TXT_AD_COUNTDOWN, {0, -130}, {800, 90}, 60, engine::Color::white(), true);
  txtNote = Label(panel, TXT_AD_NOTE, {0, -240}, {820, 80}, 40,
                  engine::Color(0.85f, 0.88f, 0.95f, 1), false);

  engine::Node* close = Widget(panel, BTN_CLOSE_AD, {1, 1}, {120, 120}, {-30, -30});
  // With anchor and pivot both at the top right, the button's own corner sits 30 units in from the
  // panel's corner on each axis.
  close->getComponent<engine::UiRect>()->pivot = {1, 1};
  auto* closeImage = close->addComponent<engine::Image>();
  closeImage->sprite = "circle";
  closeImage->color = engine::Color::hex(0xE05A4F);
  engine::Node* cross = Widget(close, "Icon", {0.5f, 0.5f}, {70, 70});
  auto* crossImage = cross->addComponent<engine::Image>();
  crossImage->sprite = "cross";
  // The cross ignores taps so that they land on the circle behind it, which carries the Button.
  crossImage->raycastTarget = false;
  btnClose = close->addComponent<engine::Button>();
  btnClose->addClickListener([this] { OnCloseClicked(); });
  tScreen->setActive(false);
}

void AdPlaceholderScreen::onEnable() {
  // The newest screen to be enabled takes over the service. The map entry and the presenter change
  // together, so the entry tells onDestroy() whose presenter is installed.
  installed_[&ads_] = this;
  ads_.setPresenter([this](const engine::AdsProvider::Showing& showing) { Present(showing); });
  // An ad already on screen when the scene came up.
  if (const engine::AdsProvider::Showing* showing = ads_.showing()) Present(*showing);
}

void AdPlaceholderScreen::onDestroy() {
  auto it = installed_.find(&ads_);
  // Example: scene B's screen is enabled before scene A's is destroyed. The entry then names B, so
  // A returns here and B stays the presenter.
  if (it == installed_.end() || it->second != this) return;
  installed_.erase(it);
  ads_.setPresenter({});
}

void AdPlaceholderScreen::Present(const engine::AdsProvider::Showing& showing) {
  Build();
  const bool rewarded = showing.format == engine::AdFormat::Rewarded;
  // The title is set only here; Refresh() updates just the countdown and the note.
  if (txtTitle) txtTitle->text = std::string(rewarded ? TITLE_REWARDED : TITLE_INTERSTITIAL);
  tScreen->setActive(true);
  Refresh();
}

void AdPlaceholderScreen::OnCloseClicked() {
  ads_.closeShowing();
  // Hides at once instead of waiting for the next Refresh().
  if (tScreen) tScreen->setActive(false);
}

bool AdPlaceholderScreen::IsShown() const {
  return tScreen && tScreen->activeSelf();
}

std::string AdPlaceholderScreen::CountdownText(const engine::AdsProvider::Showing& showing,
                                               double watched) {
  const double left = showing.lengthSeconds - watched;
  // For a rewarded video, rewardEarned ends the countdown even with time left.
  if (left <= 0 || (showing.format == engine::AdFormat::Rewarded && showing.rewardEarned))
    return "";
  // Rounded up so that the last moments read 1 s, not 0 s: a 5 s ad watched for 1.2 s has 3.8 s
  // left and shows 4.
  const int seconds = static_cast<int>(std::ceil(left));
  const bool rewarded = showing.format == engine::AdFormat::Rewarded;
  return std::string(rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s";
}

void AdPlaceholderScreen::onUpdate() {
  Refresh();
}

void AdPlaceholderScreen::Refresh() {
  if (!tScreen) return;
  const engine::AdsProvider::Showing* showing = ads_.showing();
  // Covers an ad that ended other than through OnCloseClicked().
  if (!showing) {
    if (tScreen->activeSelf()) tScreen->setActive(false);
    return;
  }
  if (!tScreen->activeSelf()) tScreen->setActive(true);
  const std::string countdown = CountdownText(*showing, ads_.watchedSeconds());
  if (txtCountdown) txtCountdown->text = countdown.empty() ? "Done" : countdown;
  if (!txtNote) return;
  // An interstitial has no reward to lose, so its note stays blank until the time is up.
  if (showing->format != engine::AdFormat::Rewarded) {
    txtNote->text = countdown.empty() ? std::string(NOTE_DONE) : "";
  } else {
    txtNote->text = std::string(countdown.empty() ? NOTE_REWARD_EARNED : NOTE_REWARD_PENDING);
  }
}

}  // namespace tarsel
