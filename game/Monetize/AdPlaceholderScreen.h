#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/AdsProvider.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
class Node;
class Scene;
class Text;
}  // namespace engine

namespace tarsel {

// What the player sees of a full-screen ad while the local ads service
// plays one: a dark screen over everything with the ad's kind, a countdown
// and a close button. A rewarded video pays only when it ran to its end;
// closing it earlier forfeits the reward, and the screen says so. It is the
// ads service's presenter while it exists.
class AdPlaceholderScreen : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_ROOT = "AdPlaceholder";
  static constexpr std::string_view GO_SCREEN = "AdScreen";
  static constexpr std::string_view TXT_AD_TITLE = "TxtAdTitle";
  static constexpr std::string_view TXT_AD_COUNTDOWN = "TxtAdCountdown";
  static constexpr std::string_view TXT_AD_NOTE = "TxtAdNote";
  static constexpr std::string_view BTN_CLOSE_AD = "BtnCloseAd";
  static constexpr std::string_view TITLE_REWARDED = "REWARDED VIDEO";
  static constexpr std::string_view TITLE_INTERSTITIAL = "ADVERTISEMENT";
  static constexpr std::string_view NOTE_REWARD_PENDING = "Close now and the reward is lost";
  static constexpr std::string_view NOTE_REWARD_EARNED = "Reward earned! Close to collect";
  static constexpr std::string_view NOTE_DONE = "Close to continue";
  // Above every other canvas of the scene.
  static constexpr int SORT_ORDER = 1000;

  explicit AdPlaceholderScreen(engine::AdsProvider& ads);

  // A new scene root "AdPlaceholder" with its own canvas, this screen and
  // the banner strip. `ads` must outlive the scene.
  static AdPlaceholderScreen* Attach(engine::Scene& scene, engine::AdsProvider& ads);

  // The presenter: shows the screen for the ad that opened.
  void Present(const engine::AdsProvider::Showing& showing);
  // The close button: the ad ends now.
  void OnCloseClicked();

  bool IsShown() const;
  // "Reward in 4 s", "Ad ends in 2 s", or "" once the time is up.
  static std::string CountdownText(const engine::AdsProvider::Showing& showing, double watched);

  engine::Node* tScreen = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtCountdown = nullptr;
  engine::Text* txtNote = nullptr;
  engine::Button* btnClose = nullptr;

 protected:
  void onAttach() override;
  void onEnable() override;
  void onDestroy() override;
  void onUpdate() override;

 private:
  void Build();
  void Refresh();

  engine::AdsProvider& ads_;
  bool built_ = false;
  // The screen that is each ads service's presenter now, so a screen going
  // away does not remove the presenter of the next scene.
  static inline std::map<const engine::AdsProvider*, AdPlaceholderScreen*> installed_;
};

}  // namespace tarsel
