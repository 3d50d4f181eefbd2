#include "game/Scripts/Menu/LevelItemScript.h"

#include <string>

#include "engine/input/Selectable.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/XConst.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

// Pixels beyond the screen's edges that still count as in view, so a
// number does not pop in at the very edge.
constexpr float VIEW_MARGIN = 80;

}  // namespace

int LevelItemScript::LevelFromName(std::string_view name) {
  std::string digits;
  for (char c : name)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return -1;
  // Longer runs than a level number can be are no level.
  if (digits.size() > 9) return -1;
  return std::stoi(digits) - 1;
}

void LevelItemScript::onStart() {
  engine::Node* self = node();
  tStarLayoutGroup = self->findDescendant(GO_STAR_LAYOUT_GROUP);
  for (int k = 0; k < STAR_SLOTS; ++k) {
    engine::Node* holder =
        tStarLayoutGroup
            ? tStarLayoutGroup->findChild(std::string(GO_STAR_HOLDER) + std::to_string(k + 1))
            : nullptr;
    tStarHolders[k] = holder;
    tStarBorders[k] = holder ? holder->findChild(GO_STAR_BORDER) : nullptr;
    tStars[k] = tStarBorders[k] ? tStarBorders[k]->findChild(GO_STAR) : nullptr;
  }
  tLevelLocked = self->findDescendant(GO_LEVEL_LOCKED);
  if (auto* selectable = self->getComponent<engine::Selectable>())
    selectHandle_ = selectable->onSelect.add([this] { OnLevelSelected(); });
  playerController = &PlayerController::GetInstance();
  level = LevelFromName(self->name());
  if (level == playerController->GetMaxReachedLevelIndex() && self->childCount() > 0) {
    if (auto* resources = scene().service<engine::Resources>()) {
      engine::Node* anchor = self->child(0);
      tCurrentHighlight = resources->instantiate(XConst::PREFAB_CURRENT_LEVEL_ITEM, *anchor);
      if (tCurrentHighlight) {
        tCurrentHighlight->setSiblingIndex(0);
        for (auto* bob : tCurrentHighlight->getComponentsInChildren<engine::TweenAnimation>(true))
          bob->restart();
      }
    }
  }
  initialProcessCompleted = true;
}

void LevelItemScript::onDestroy() {
  selectHandle_.remove();
}

void LevelItemScript::OnLevelSelected() {
  if (!menuController) {
    engine::Node* scripts = scene().find(GO_MENU_SCRIPTS);
    menuController = scripts ? scripts->getComponent<MenuController>() : nullptr;
  }
  if (menuController && menuController->sharedData && menuController->sharedData->sfxHelper)
    menuController->sharedData->sfxHelper->PlayUiClick();
  if (menuController) menuController->OnLevelSelected(level);
  if (auto* selectable = node()->getComponent<engine::Selectable>()) selectable->deselect();
}

void LevelItemScript::UpdateState() {
  if (!playerController) return;
  stats = playerController->GetLevelStats(level);
  if (!stats) {
    // The first level and the frontier are never shown locked; a level
    // below the frontier without a stored result is.
    if (level > 0 && level != playerController->GetMaxReachedLevelIndex() && tLevelLocked)
      tLevelLocked->setActive(true);
    return;
  }
  // Every solved level shows three holders, however many stars it asks.
  stats->totalStars = XConst::MAX_STAR_COUNT;
  for (int i = 1; i <= 3; ++i) {
    ScaleStarBorder(i, STAR_BORDER_SCALE);
    ActivateStarHolder(i);
  }
  if (stats->star > 0) ActivateStar(1);
  if (stats->star > 1) ActivateStar(2);
  if (stats->star > 2) ActivateStar(3);
}

void LevelItemScript::ScaleStarBorder(int index, float scale) {
  if (index < 0 || index >= STAR_SLOTS || !tStarBorders[index]) return;
  tStarBorders[index]->setLocalScale({scale, scale, scale});
}

void LevelItemScript::ActivateStarHolder(int i) {
  if (i < 0 || i >= STAR_SLOTS) return;
  if (tStarHolders[i]) tStarHolders[i]->setActive(true);
  if (tStarBorders[i]) tStarBorders[i]->setActive(true);
}

void LevelItemScript::ActivateStar(int i) {
  if (i < 0 || i >= STAR_SLOTS || !tStars[i]) return;
  tStars[i]->setActive(true);
}

bool LevelItemScript::IsLockShown() const {
  return tLevelLocked && tLevelLocked->activeSelf();
}

int LevelItemScript::ShownStars() const {
  int lit = 0;
  for (int k = 0; k < STAR_SLOTS; ++k)
    if (tStars[k] && tStars[k]->activeInHierarchy()) ++lit;
  return lit;
}

engine::Camera* LevelItemScript::ViewCamera() {
  if (cameraId_) {
    if (engine::Node* n = scene().findById(cameraId_)) return n->getComponent<engine::Camera>();
    cameraId_ = 0;
  }
  engine::Node* n = scene().find(XConst::GO_MAIN_CAMERA);
  engine::Camera* camera = n ? n->getComponent<engine::Camera>() : nullptr;
  if (camera) cameraId_ = n->instanceId();
  return camera;
}

void LevelItemScript::onLateUpdate() {
  engine::Camera* camera = ViewCamera();
  if (!camera) return;
  const engine::Vec2 screen = camera->viewportSize();
  const engine::Vec3 p = camera->worldToScreenPoint(node()->position());
  const bool inView = p.z > 0 && p.x > -VIEW_MARGIN && p.x < screen.x + VIEW_MARGIN &&
                      p.y > -VIEW_MARGIN && p.y < screen.y + VIEW_MARGIN;
  if (inView && !inView_) UpdateState();
  inView_ = inView;
  PlaceLabel(*camera, inView);
}

void LevelItemScript::PlaceLabel(engine::Camera& camera, bool inView) {
  if (!inView) {
    if (tLabel) tLabel->setActive(false);
    return;
  }
  if (!tLabel) {
    engine::Node* labels = scene().find(GO_LEVEL_LABELS);
    if (!labels) return;
    tLabel = labels->createChild(node()->name() + "Label");
    auto* rect = tLabel->addComponent<engine::UiRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {170, 90};
    auto* text = tLabel->addComponent<engine::Text>();
    text->text = std::to_string(level + 1);
    text->fontSize = 62;
    text->bold = true;
    text->shadow = true;
    text->shadowOffset = {4, -4};
  }
  tLabel->setActive(true);
  engine::Node* anchor = node()->findChild(GO_LEVEL_ITEM_CANVAS);
  const engine::Vec3 at = camera.worldToScreenPoint((anchor ? anchor : node())->position());
  tLabel->setPosition({at.x, at.y, 0});
}

}  // namespace tarsel
