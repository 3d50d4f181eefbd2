#include "game/devtools/DevToolController.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/devtools/DevToolListener.h"
#include "game/kit/UiTouchHelper.h"
#include "game/kit/UiTouchItems.h"
#include "game/kit/VantorConst.h"

namespace tarsel {

DevToolController* DevToolController::getNewInstance(engine::Node* parent) {
  if (!parent) return nullptr;
  auto* resources = parent->scene().service<engine::Resources>();
  if (!resources) {
    engine::Log::error("DevToolController: no resources to make the developer panel from");
    return nullptr;
  }
  engine::Node* panel = resources->instantiate(VantorConst::PREFAB_DEV_TOOL, *parent);
  if (!panel) return nullptr;
  auto* controller = panel->getComponent<DevToolController>();
  if (!controller) {
    engine::Log::error("DevToolController: " + std::string(VantorConst::PREFAB_DEV_TOOL) +
                       " has no DevToolController");
    return nullptr;
  }
  controller->awake();
  return controller;
}

void DevToolController::onEnable() {
  awake();
}

void DevToolController::awake() {
  // Once: a second time would listen to the buttons twice.
  if (awake_) return;
  awake_ = true;
  if (!VantorConst::IsDevelopmentEnabled) {
    node()->setActive(false);
    return;
  }
  button = VantorUtils::findChildByName(node(), GO_BUTTON);
  close = VantorUtils::findChildByName(node(), GO_CLOSE);
  dialog = VantorUtils::findChildByName(node(), GO_DIALOG);
  devToolItemHolder = VantorUtils::findChildByName(node(), GO_CONTENT_HOLDER);
  if (dialog) dialog->setActive(false);
  listenTo(button);
  listenTo(close);
}

void DevToolController::listenTo(engine::Node* widget) {
  if (!widget) return;
  auto* touch = widget->getComponent<UiTouchHelper>();
  if (!touch) touch = widget->addComponent<UiTouchHelper>();
  touch->setListener(this);
}

bool DevToolController::IsDialogShown() const {
  return dialog && dialog->activeSelf();
}

void DevToolController::SetDialogShown(bool shown) {
  if (dialog) dialog->setActive(shown);
}

void DevToolController::onButtonEvent(UiTouchEvent& touchEvent) {
  if (touchEvent.id == UiTouchItems::DevToolBtn) {
    SetDialogShown(!IsDialogShown());
    return;
  }
  if (touchEvent.id == UiTouchItems::DevToolCloseBtn) {
    SetDialogShown(false);
    return;
  }
  DevToolItem* item = GetItem(touchEvent.id);
  if (!item) return;
  if (item->getItemType() == DevToolType::CHECK) {
    item->setItemChecked(!item->IsChecked(), true);
  } else {
    item->onItemClicked();
  }
}

DevToolItem* DevToolController::GetItem(int itemId) const {
  const auto it = devToolItemMap.find(itemId);
  return it == devToolItemMap.end() ? nullptr : it->second.get();
}

DevToolItem* DevToolController::addNewDevToolItem(std::unique_ptr<DevToolItem> devToolItem) {
  if (!devToolItem) return nullptr;
  awake();
  const int id = devToolItem->getItemId();
  // The panel's own buttons answer to these ids; an entry with one of them
  // could never be pressed.
  if (devToolItemMap.count(id) || id == UiTouchItems::DevToolBtn ||
      id == UiTouchItems::DevToolCloseBtn) {
    engine::Log::error("DevToolController: entry \"" + devToolItem->getItemStr() + "\" takes id " +
                       std::to_string(id) + ", which the panel already uses");
    return nullptr;
  }
  auto* resources = scene().service<engine::Resources>();
  engine::Node* row =
      resources && devToolItemHolder
          ? resources->instantiate(VantorConst::PREFAB_DEV_TOOL_ITEM, *devToolItemHolder)
          : nullptr;
  engine::Text* text = nullptr;
  engine::Node* check = nullptr;
  UiTouchHelper* touch = nullptr;
  if (row) {
    placeRow(row, devToolItemMap.size());
    if (engine::Node* label = VantorUtils::findChildByName(row, GO_ITEM_TEXT))
      text = label->getComponent<engine::Text>();
    engine::Node* buttonBg = VantorUtils::findChildByName(row, GO_ITEM_BTN_BG);
    engine::Node* checkBg = VantorUtils::findChildByName(row, GO_ITEM_CHECK_BG);
    engine::Node* tapped = buttonBg;
    if (devToolItem->getItemType() == DevToolType::CHECK) {
      tapped = checkBg;
      check = VantorUtils::findChildByName(row, GO_ITEM_CHECK_IMG);
      if (buttonBg) buttonBg->setActive(false);
      if (checkBg) checkBg->setActive(true);
    } else if (checkBg) {
      checkBg->setActive(false);
    }
    if (tapped) {
      touch = tapped->getComponent<UiTouchHelper>();
      if (!touch) touch = tapped->addComponent<UiTouchHelper>();
    }
  }
  devToolItem->setUiComps(text, check, touch, this);
  DevToolItem* kept = devToolItem.get();
  devToolItemMap[id] = std::move(devToolItem);
  return kept;
}

void DevToolController::placeRow(engine::Node* row, size_t index) {
  // Rows stack down from the top of the list; the panel grows to hold them.
  auto* rect = row->getComponent<engine::UiRect>();
  if (!rect) rect = row->addComponent<engine::UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, ROW_HEIGHT};
  rect->anchoredPosition = {0, -ROW_HEIGHT * static_cast<float>(index)};
  engine::Node* panel = devToolItemHolder->parent();
  if (auto* panelRect = panel ? panel->getComponent<engine::UiRect>() : nullptr)
    panelRect->sizeDelta.y = PANEL_FRAME_HEIGHT + ROW_HEIGHT * static_cast<float>(index + 1);
}

void DevToolController::ForgetListener(const DevToolListener* listener) {
  for (auto& [id, item] : devToolItemMap)
    if (item->itemListener == listener) item->itemListener = nullptr;
}

}  // namespace tarsel
