#include "game/devtools/DevToolItem.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevToolListener.h"
#include "game/kit/UiTouchHelper.h"

namespace tarsel {

DevToolItem::DevToolItem(int id, std::string str, DevToolType type, bool checked,
                         DevToolListener* listener)
    : itemId(id),
      itemStr(std::move(str)),
      itemType(type),
      itemListener(listener),
      isChecked(checked) {}

void DevToolItem::setUiComps(engine::Text* text, engine::Node* check, UiTouchHelper* touchHelper,
                             UiTouchEventListener* uiTouchEventListener) {
  itemText = text;
  itemCheck = check;
  itemTouchHelper = touchHelper;
  if (itemTouchHelper) {
    itemTouchHelper->setId(itemId);
    itemTouchHelper->setListener(uiTouchEventListener);
  }
  setItemStr(itemStr);
  setItemChecked(isChecked, false);
}

void DevToolItem::setItemStr(std::string str) {
  itemStr = std::move(str);
  if (itemText) itemText->text = itemStr;
}

void DevToolItem::setItemChecked(bool checked, bool triggerEvent) {
  if (itemType != DevToolType::CHECK) return;
  isChecked = checked;
  if (itemCheck) itemCheck->setActive(isChecked);
  if (triggerEvent) Report();
}

void DevToolItem::onItemClicked() {
  if (itemType == DevToolType::CHECK) {
    setItemChecked(!isChecked, true);
    return;
  }
  Report();
}

void DevToolItem::Report() {
  if (itemListener) itemListener->onDevToolClicked(*this);
}

}  // namespace tarsel
