#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/core/Liveness.h"
#include "engine/scene/Behaviour.h"
#include "game/devtools/DevToolItem.h"
#include "game/kit/UiTouchEvent.h"

namespace engine {
class Node;
}

namespace tarsel {

class DevToolListener;

// The developer panel: a toggle button in the corner that opens a dialog
// listing the entries a scene's helper added. Lives on the root of the
// template "_Vantor/_DevTool/DevTool"; with the development switch off it
// switches itself off as soon as it exists.
class DevToolController : public engine::Behaviour, public UiTouchEventListener {
 public:
  static constexpr std::string_view GO_BUTTON = "DevToolBtn";
  static constexpr std::string_view GO_CLOSE = "DevToolCloseBtn";
  static constexpr std::string_view GO_DIALOG = "DevToolDialog";
  static constexpr std::string_view GO_CONTENT_HOLDER = "DevToolContentHolder";
  static constexpr std::string_view GO_ITEM_TEXT = "DevToolItemText";
  static constexpr std::string_view GO_ITEM_BTN_BG = "DevToolItemBtnBg";
  static constexpr std::string_view GO_ITEM_CHECK_BG = "DevToolItemCheckBg";
  static constexpr std::string_view GO_ITEM_CHECK_IMG = "DevToolItemCheckImg";
  // Canvas units: one entry's row, and what the dialog's panel needs above
  // and below its list (title, close button, margins).
  static constexpr float ROW_HEIGHT = 100.0f;
  static constexpr float PANEL_FRAME_HEIGHT = 230.0f;

  // Makes the panel template under `parent` (the scene's canvas) and returns
  // its controller; null when the template cannot be made.
  static DevToolController* getNewInstance(engine::Node* parent);

  // Taps of the toggle (100), the close button (99) and the entries (their ids).
  void onButtonEvent(UiTouchEvent& touchEvent) override;
  // Makes the entry's row at the end of the list and keeps the entry under
  // its id. Nothing for no entry or an id the panel already has (logged).
  DevToolItem* addNewDevToolItem(std::unique_ptr<DevToolItem> devToolItem);
  DevToolItem* GetItem(int itemId) const;

  bool IsDialogShown() const;
  void SetDialogShown(bool shown);
  // The listener is going away: its entries stay but report to nobody.
  void ForgetListener(const DevToolListener* listener);
  // Expires with the panel, for owners that may outlive it.
  std::weak_ptr<void> lifetime() const { return lifetime_.token(); }

  // Fields, in the order the rest of the game knows them.
  engine::Node* button = nullptr;
  engine::Node* close = nullptr;
  engine::Node* dialog = nullptr;
  engine::Node* devToolItemHolder = nullptr;
  std::map<int, std::unique_ptr<DevToolItem>> devToolItemMap;

 protected:
  void onEnable() override;

 private:
  void awake();
  void listenTo(engine::Node* widget);
  void placeRow(engine::Node* row, size_t index);

  bool awake_ = false;
  engine::Liveness lifetime_;
};

}  // namespace tarsel
