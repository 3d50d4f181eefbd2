#pragma once

#include <string>

#include "game/devtools/DevToolType.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarsel {

class DevToolListener;
class UiTouchEventListener;
class UiTouchHelper;

// One entry of the developer panel: its id, label and kind, the listener it
// reports to, and the widgets of its row once the panel has made them.
class DevToolItem {
 public:
  DevToolItem(int itemId, std::string itemStr, DevToolType itemType, bool isChecked,
              DevToolListener* itemListener);

  // Takes the row's widgets: taps on `itemTouchHelper` go to
  // `uiTouchEventListener` (the panel) under this entry's id.
  void setUiComps(engine::Text* itemText, engine::Node* itemCheck, UiTouchHelper* itemTouchHelper,
                  UiTouchEventListener* uiTouchEventListener);
  void setItemStr(std::string str);
  // CHECK entries only: stores the tick, shows it exactly when set, and
  // reports when `triggerEvent`.
  void setItemChecked(bool checked, bool triggerEvent);
  // A CHECK entry flips its tick; every entry then reports.
  void onItemClicked();

  int getItemId() const { return itemId; }
  DevToolType getItemType() const { return itemType; }
  const std::string& getItemStr() const { return itemStr; }
  bool IsChecked() const { return isChecked; }

  // Fields, in the order the rest of the game knows them.
  int itemId = 0;
  std::string itemStr;
  DevToolType itemType = DevToolType::BUTTON;
  // Null once the listener has gone away; then a press changes only the row.
  DevToolListener* itemListener = nullptr;
  engine::Text* itemText = nullptr;
  engine::Node* itemCheck = nullptr;
  UiTouchHelper* itemTouchHelper = nullptr;
  bool isChecked = false;

 private:
  void Report();
};

}  // namespace tarsel
