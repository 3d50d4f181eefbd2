#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Liveness.h"

namespace engine {
class Button;
class Node;
class OpacityGroup;
class Text;
class TweenAnimation;
class UrlOpener;
}  // namespace engine

namespace tarsel {

// The splash's update notice: "an update is available" with a close button,
// or "an update is required" without one. Its update button opens the
// game's store page and leaves the splash where it is.
class UpdateDialog {
 public:
  static constexpr std::string_view GO_UPDATE_DESC = "TxtUpdateDesc";
  static constexpr std::string_view GO_BTN_UPDATE = "BtnUpdate";
  // Id of the dialog's show/hide tween in the scene, played forward to show
  // and backwards to hide.
  static constexpr std::string_view TWEEN_SHOW = "Show";

  static constexpr int KIND_NONE = 0;
  static constexpr int KIND_SOFT = 1;
  static constexpr int KIND_FORCE = 2;

  // Finds its widgets under `tUpdateDialog`, writes the title and starts
  // hidden. `urlOpener` opens the store page; `storeUrl` is its address.
  UpdateDialog(engine::Node* tUpdateDialog, engine::UrlOpener* urlOpener, std::string storeUrl);
  UpdateDialog(const UpdateDialog&) = delete;
  UpdateDialog& operator=(const UpdateDialog&) = delete;

  // With a close button that hides the dialog and then runs `action`.
  void ShowSoftUpdate(std::function<void()> action);
  // Without a close button: there is no way on.
  void ShowForceUpdateDialog();
  // Opens the store page and hides the dialog.
  void NavigateStore();
  void Show();
  void Hide();

  // The kind shown last while it is on screen; KIND_NONE once hidden.
  int shownKind() const { return shownKind_; }
  bool storeOpened() const { return storeOpened_; }

  engine::Button* btnClose = nullptr;
  engine::Button* btnUpdate = nullptr;
  engine::TweenAnimation* tweenAnimation = nullptr;
  engine::Text* txtUpdate = nullptr;
  engine::Node* tUpdateDialog = nullptr;
  engine::OpacityGroup* cgUpdateDialog = nullptr;

 private:
  void SetText(std::string_view message);

  engine::UrlOpener* urlOpener_ = nullptr;
  std::string storeUrl_;
  int shownKind_ = KIND_NONE;
  bool storeOpened_ = false;
  engine::Liveness alive_;
};

}  // namespace tarsel
