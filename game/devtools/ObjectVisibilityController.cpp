#include "game/devtools/ObjectVisibilityController.h"

#include <algorithm>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/devtools/ObjInfoScript.h"

namespace tarsel {
namespace {

// Rows are laid out in columns down the left part of the screen.
constexpr float kRowHeight = 46;
constexpr float kRowWidth = 520;
constexpr float kTop = 300;
constexpr int kRowsPerColumn = 30;

engine::UiRect* Rect(engine::Node& node) {
  auto* rect = node.getComponent<engine::UiRect>();
  return rect ? rect : node.addComponent<engine::UiRect>();
}

}  // namespace

ObjectVisibilityController* ObjectVisibilityController::Install(engine::Node& home) {
  engine::Node* root = home.createChild("_DevObjectList");
  root->setLayer(5);
  auto* canvas = root->addComponent<engine::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->sortOrder = 900;
  engine::Node* panel = root->createChild("ObjectListPanel");
  Rect(*panel);  // the whole screen
  auto* shade = panel->addComponent<engine::Image>();
  shade->color = {0.02f, 0.05f, 0.1f, 0.55f};
  shade->raycastTarget = false;
  engine::Node* viewport = panel->createChild("Viewport");
  Rect(*viewport);
  engine::Node* content = viewport->createChild("Content");
  Rect(*content);
  for (engine::Node* n : {panel, viewport, content})
    n->setLayer(5);
  panel->setActive(false);
  auto* list = root->addComponent<ObjectVisibilityController>();
  list->content = content;
  return list;
}

void ObjectVisibilityController::onStart() {
  FindGameController();
}

void ObjectVisibilityController::FindGameController() {
  if (gameController) return;
  engine::Node* scripts = scene().find("_SCRIPTS_");
  if (!scripts) scripts = scene().find(GameController::GO_ROOT);
  if (scripts) gameController = scripts->getComponentInChildren<GameController>(true);
}

engine::Node* ObjectVisibilityController::Panel() const {
  engine::Node* viewport = content ? content->parent() : nullptr;
  return viewport ? viewport->parent() : nullptr;
}

bool ObjectVisibilityController::IsShown() const {
  const engine::Node* panel = Panel();
  return panel && panel->activeSelf();
}

void ObjectVisibilityController::ShowObjectList() {
  FindGameController();
  engine::Node* panel = Panel();
  auto* resources = scene().service<engine::Resources>();
  if (!panel || !resources) return;
  Close();
  panel->setActive(true);
  if (!gameController || !gameController->sharedData) return;
  for (EntityController* entity : gameController->sharedData->entityList) {
    if (!entity || !entity->node()) continue;
    std::string error;
    engine::Node* row = resources->instantiate(PREFAB_ROW, *content, &error);
    auto* info = row ? row->getComponent<ObjInfoScript>() : nullptr;
    if (!info) {
      VantorUtils::LogError("The object list cannot make its rows: " + error);
      if (row) scene().destroy(row);
      return;
    }
    const int index = static_cast<int>(rows_.size());
    engine::UiRect* rect = Rect(*row);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = {24 + kRowWidth * static_cast<float>(index / kRowsPerColumn),
                              -kTop - kRowHeight * static_cast<float>(index % kRowsPerColumn)};
    info->SetEntity(entity);
    rows_.push_back(info);
  }
}

void ObjectVisibilityController::Close() {
  for (ObjInfoScript* row : rows_)
    scene().destroy(row->node());
  rows_.clear();
  if (engine::Node* panel = Panel()) panel->setActive(false);
}

}  // namespace tarsel
