#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/kit/MessageDialogListener.h"

namespace engine {
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class CameraScroller;
class LandingMenuUiHelper;
class LevelInfoDialog;
class MarketDialog;
class MenuSharedData;
class NoLifeDialog;
class PolicyDialog;
class PostprocessingBlur;
class RoadMapMenuUiHelper;
class SettingsDialog;

// The menu's dialog navigator. Dialogs open over a blurred picture of the
// menu and stack: each opener pushes the menu it covers, the back key and a
// tap on the dimmed background close the top one. The agreement dialog
// cannot be left until it is accepted.
class MenuUiHelper : public ChildMenuListener, public MessageDialogListener {
 public:
  static constexpr int32_t MENU_MAIN = 0;
  static constexpr int32_t MENU_POLICY = 1;
  static constexpr int32_t MENU_SETTINGS = 2;
  static constexpr int32_t MENU_LEVEL_INFO = 3;
  static constexpr int32_t MENU_NO_LIFE = 4;
  static constexpr int32_t MENU_MARKET = 5;
  static constexpr int32_t MENU_MESSAGE = 6;

  static constexpr std::string_view GO_MENU_DIALOGS = "MenuDialogs";
  static constexpr std::string_view GO_MENU_BG = "ImgBlackBg";
  static constexpr std::string_view GO_MENU_POLICY = "MenuPolicy";
  static constexpr std::string_view GO_MENU_LEVEL_INFO = "MenuLevelInfo";
  static constexpr std::string_view GO_MENU_NO_LIFE = "MenuNoLife";
  static constexpr std::string_view GO_MENU_SETTINGS = "MenuSettings";
  static constexpr std::string_view GO_MARKET_DIALOG = "MenuMarket";

  MenuUiHelper(MenuSharedData* sharedData, engine::Node* canvas);
  ~MenuUiHelper() override;
  MenuUiHelper(const MenuUiHelper&) = delete;
  MenuUiHelper& operator=(const MenuUiHelper&) = delete;

  // The agreement first when it is not accepted yet; then the landing page
  // or the road map.
  void InitMenuUiHelper();
  void SetCurrentMenu(int32_t menuToBeCurrent, int32_t menuToBePrevious,
                      bool shouldAddIntoBackstack);
  void OnClickMenuClose() override;
  void OnAcceptPolicy();
  void OnClickPolicy();
  void OnClickSettings();
  void OnClickNoLife() override;
  // Fills the level info dialog for the index and opens it.
  void OnClickLevel(int level);
  void OnClickMarket() override;
  void OnShowMessageDialog(std::string_view title, std::string_view message,
                           std::string_view positive) override;
  void OnShowMessageDialog(int32_t dialogId, std::string_view title, std::string_view message,
                           std::string_view positive) override;
  void onDialogPositive(int32_t dialogId) override;
  void onDialogNegative(int32_t dialogId) override;
  void OnMessageDialogClosed(int32_t dialogId);
  // The road map screen, with the camera moved up 3 units per level reached.
  void OnShowMainMenu();
  bool IsCurrentMenuMain() const { return currentMenu == MENU_MAIN; }
  void UpdateUiWithInventory(const PlayerInventory& inventory) override;
  void RefreshLifeStatusChecker() override;
  void OnGainLife() override;
  // The menu is where leaving a level goes; nothing to leave for here.
  void LoadMenuScene() override {}

  // Every frame: darkens the blurred picture once it is in.
  void OnUpdate();

  // The names of the open dialogs, the one on screen last; empty on the menu.
  std::vector<std::string_view> OpenDialogNames() const;
  static std::string_view MenuName(int32_t menu);

  std::unique_ptr<LandingMenuUiHelper> landingMenuUiHelper;
  std::unique_ptr<RoadMapMenuUiHelper> roadMapMenuUiHelper;
  engine::Node* tMenuDialogs = nullptr;
  engine::Node* tMarket = nullptr;
  engine::Node* tLevelInfo = nullptr;
  engine::Node* tNoLife = nullptr;
  engine::Node* tSettings = nullptr;
  engine::Node* tPolicyDialog = nullptr;
  std::unique_ptr<MarketDialog> marketDialog;
  std::unique_ptr<LevelInfoDialog> levelInfoDialog;
  std::unique_ptr<NoLifeDialog> noLifeDialog;
  std::unique_ptr<SettingsDialog> settingsDialog;
  std::unique_ptr<PolicyDialog> policyDialog;
  engine::Node* imgBlurBg = nullptr;
  engine::OpacityGroup* imgBlurCanvasGroup = nullptr;
  PostprocessingBlur* postprocessingBlur = nullptr;
  CameraScroller* cameraScroller = nullptr;
  std::vector<int32_t> menuBackstack;
  int32_t currentMenu = MENU_MAIN;
  engine::Node* canvas = nullptr;
  MenuSharedData* sharedData = nullptr;

 private:
  void ShowMenu(int32_t menu);
  bool blurPending_ = false;
  void LeaveMenu(int32_t menu);
  // Fills an empty dialog object from the dialog's template.
  static void FillDialog(engine::Node* dialog, std::string_view path);
};

}  // namespace tarsel
