#include "game/Scripts/GameController/Ui/GameUiHintController.h"

#include <set>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include "game/Scripts/Entity/LensController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/WaterSourceController.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"

namespace tarsel {

GameUiHintController::GameUiHintController(GameSharedData* shared, engine::Node* tGuiBottom)
    : sharedData(shared) {
  imgHint = VantorUtils::findChildByName(tGuiBottom, BTN_HINT);
  if (!imgHint) return;
  UiExtensions::SetTouchDownListener(imgHint, [this] { OnTouchDown(); });
  UiExtensions::SetTouchUpListener(imgHint, [this] { OnTouchUp(); });
}

void GameUiHintController::OnTouchDown() {
  ShowPressed(true);
  ToggleHintInfo(true);
  // The tutorials of these levels point a hand at this button.
  if (!sharedData || !sharedData->tutorialHelper) return;
  // The number in the level's short name, as the tutorial counts.
  const int levelNumber = sharedData->GetLevelIndex();
  if (levelNumber == XConst::TUTORIAL_LEVEL_DIFFERENT_LIGHTS ||
      levelNumber == XConst::TUTORIAL_LEVEL_DIFFERENT_LIQUIDS)
    sharedData->tutorialHelper->HideHand();
}

void GameUiHintController::OnTouchUp() {
  ShowPressed(false);
  ToggleHintInfo(false);
}

void GameUiHintController::ShowPressed(bool pressed) {
  if (!imgHint) return;
  const float scale = pressed ? PRESSED_SCALE : 1.0f;
  imgHint->setLocalScale({scale, scale, scale});
  auto* image = imgHint->getComponent<engine::Image>();
  if (!image) return;
  if (pressed && !pressed_) {
    releasedColor_ = image->color;
    image->color = engine::Color::lerp(releasedColor_, engine::Color::white(), PRESSED_LIGHTEN);
  } else if (!pressed && pressed_) {
    image->color = releasedColor_;
  }
  pressed_ = pressed;
}

void GameUiHintController::ToggleHintInfo(bool show) {
  showing_ = show;
  if (!sharedData) return;
  // A liquid is registered under two ids; each board is told once.
  std::set<const ResourceBoardController*> told;
  auto apply = [show, &told](ResourceBoardController* board, const MapEntityResource& resource) {
    if (!board || !told.insert(board).second) return;
    if (show) {
      board->ShowHint(resource);
    } else {
      board->HideHint();
    }
  };
  for (const auto& [id, lens] : sharedData->mapLensControllers) {
    if (lens) apply(lens->resourceBoardController, lens->resourceInfo);
  }
  for (const auto& [id, liquid] : sharedData->mapLiquidControllers) {
    if (!liquid || !liquid->isSource) continue;
    if (auto* source = dynamic_cast<WaterSourceController*>(liquid))
      apply(source->resourceBoardController, source->resourceInfo);
  }
}

}  // namespace tarsel
