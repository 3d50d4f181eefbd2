#pragma once

#include <string_view>

namespace engine {
class Button;
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class MenuSharedData;

// The landing page ("MenuLanding"): the game's title over the 3D landing
// environment and a Play button, shown once per launch. Play leads to the
// road map through a fade.
class LandingMenuUiHelper {
 public:
  static constexpr std::string_view GO_MENU_LANDING = "MenuLanding";
  // Seconds of the cover fade after Play; the road map then comes in over
  // the usual second.
  static constexpr float LANDING_EXIT_FADE = 4.0f;

  LandingMenuUiHelper(MenuSharedData* sharedData, engine::Node* canvas);

  // Fades the landing page in while it is the launch's first menu entry,
  // otherwise shows the road map at once.
  void UpdateLandingVisibility();
  // Play: later entries skip the landing page; the cover fades in, the road
  // map is put in place behind it and the cover fades out again.
  void ShowRoadMap();
  void OnCompleteEnterAnim();
  void OnAnimationComplete();
  void SetPlayBtnVisibility(bool visible);

  MenuSharedData* sharedData = nullptr;
  engine::Node* tLanding = nullptr;
  engine::OpacityGroup* cgLanding = nullptr;
  engine::Button* btnPlay = nullptr;
};

}  // namespace tarsel
