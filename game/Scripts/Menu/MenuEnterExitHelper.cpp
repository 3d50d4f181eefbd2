#include "game/Scripts/Menu/MenuEnterExitHelper.h"

#include "game/Scripts/Menu/MenuSharedData.h"

namespace tarsel {

MenuEnterExitHelper::MenuEnterExitHelper(MenuSharedData* shared, engine::Node* canvas)
    : BaseEnterExitHelper(canvas), sharedData(shared) {
  fadeOutDurationMultiplier = ENTER_FADE_SECONDS;
  fadeInDurationMultiplier = EXIT_FADE_SECONDS;
}

void MenuEnterExitHelper::onFinishBaseEnterAnimation() {
  if (sharedData) sharedData->OnFinishEnterAnimation();
}

void MenuEnterExitHelper::onFinishBaseExitAnimation() {
  if (sharedData) sharedData->OnFinishExitAnimation();
}

}  // namespace tarsel
