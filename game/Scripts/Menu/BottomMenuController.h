#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tarsel {

class UiTouchHelper;

// One tab button of the menu's bottom bar: its image and text take the
// active or passive colours, cross-fading over half a second.
class BottomMenuButtonController : public engine::Behaviour {
 public:
  static constexpr float COLOR_FADE_SECONDS = 0.5f;

  engine::Image* buttonImg = nullptr;
  engine::Text* buttonTx = nullptr;
  engine::Color buttonBgActive{1, 1, 1, 1};
  engine::Color buttonBgPassive{0.6f, 0.6f, 0.6f, 1};
  engine::Color buttonTxActive{1, 1, 1, 1};
  engine::Color buttonTxPassive{0.8f, 0.8f, 0.8f, 1};

  // Finds "ButtonImg" and "ButtonTx" when the scene did not set them.
  void FindParts();
  void setActive(bool active);

  void onStart() override { FindParts(); }
};

// The bottom bar: switches its tab buttons (and their idle wobble) so that
// exactly one is active. The buttons are collected once, when it starts.
class BottomMenuController : public engine::Behaviour {
 public:
  std::vector<BottomMenuButtonController*> bottomMenuButtonControllerList;
  std::vector<UiTouchHelper*> uiTouchHelperList;
  bool shouldEffectUiTouchHelperIdleAnimation = true;

  void setActivateChildAt(int position);

  void onStart() override;
};

}  // namespace tarsel
