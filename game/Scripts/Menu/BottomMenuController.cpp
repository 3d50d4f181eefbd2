#include "game/Scripts/Menu/BottomMenuController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiTouchHelper.h"

namespace tarsel {

void BottomMenuButtonController::FindParts() {
  if (!buttonImg)
    if (engine::Node* n = VantorUtils::findChildByName(node(), "ButtonImg"))
      buttonImg = n->getComponent<engine::Image>();
  if (!buttonTx)
    if (engine::Node* n = VantorUtils::findChildByName(node(), "ButtonTx"))
      buttonTx = n->getComponent<engine::Text>();
}

void BottomMenuButtonController::setActive(bool active) {
  FindParts();
  auto* tweens = scene().service<engine::TweenManager>();
  const engine::Color bg = active ? buttonBgActive : buttonBgPassive;
  const engine::Color tx = active ? buttonTxActive : buttonTxPassive;
  if (buttonImg) {
    if (tweens) {
      engine::Image* image = buttonImg;
      tweens->kill(image);
      tweens
          ->value(image, image->color, bg, COLOR_FADE_SECONDS,
                  [image](engine::Color c) { image->color = c; })
          .setUnscaledTime()
          .linkTo(*node());
    } else {
      buttonImg->color = bg;
    }
  }
  if (buttonTx) {
    if (tweens) {
      engine::Text* text = buttonTx;
      tweens->kill(text);
      tweens
          ->value(text, text->color, tx, COLOR_FADE_SECONDS,
                  [text](engine::Color c) { text->color = c; })
          .setUnscaledTime()
          .linkTo(*node());
    } else {
      buttonTx->color = tx;
    }
  }
}

void BottomMenuController::onStart() {
  bottomMenuButtonControllerList =
      node()->getComponentsInChildren<BottomMenuButtonController>(true);
  uiTouchHelperList = node()->getComponentsInChildren<UiTouchHelper>(true);
}

void BottomMenuController::setActivateChildAt(int position) {
  for (size_t i = 0; i < bottomMenuButtonControllerList.size(); ++i)
    bottomMenuButtonControllerList[i]->setActive(static_cast<int>(i) == position);
  if (!shouldEffectUiTouchHelperIdleAnimation) return;
  for (size_t i = 0; i < uiTouchHelperList.size(); ++i)
    uiTouchHelperList[i]->setIdleAnimationActive(static_cast<int>(i) == position);
}

}  // namespace tarsel
