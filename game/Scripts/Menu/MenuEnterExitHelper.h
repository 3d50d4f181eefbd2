#pragma once

#include "game/Scripts/GameController/BaseEnterExitHelper.h"

namespace tarsel {

class MenuSharedData;

// The menu's fades: a slow reveal when the menu opens (5 s), a one-second
// cover before a level is loaded.
class MenuEnterExitHelper : public BaseEnterExitHelper {
 public:
  static constexpr float ENTER_FADE_SECONDS = 5;
  static constexpr float EXIT_FADE_SECONDS = 1;

  explicit MenuEnterExitHelper(MenuSharedData* sharedData, engine::Node* canvas);

  void onFinishBaseEnterAnimation() override;
  void onFinishBaseExitAnimation() override;

  MenuSharedData* sharedData = nullptr;
};

}  // namespace tarsel
