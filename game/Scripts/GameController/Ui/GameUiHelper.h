#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Scripts/GameController/FrameListener.h"
#include "game/Scripts/GameController/GameFailReason.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/kit/MessageDialogListener.h"

namespace engine {
class Image;
class Node;
class OpacityGroup;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;
class GameUiPanels;
class LevelFailedDialog;
class LevelSuccessDialog;
class PostprocessingBlur;

// The game scene's heads-up display: the level name, the moves and bonus
// moves, and (through its collectibles part) the star slots and the fruit
// counter. It also owns the stack of in-game dialogs under "Dialogs" and is
// the listener those dialogs report to. Every text is written when its number
// changes; its only per-frame work is dimming the blurred backdrop once the
// blur is in.
class GameUiHelper : public FrameListener, public ChildMenuListener, public MessageDialogListener {
 public:
  // The dialog on screen; MENU_MAIN when none.
  static constexpr int32_t MENU_MAIN = 0;
  static constexpr int32_t MENU_MARKET = 1;
  static constexpr int32_t MENU_LEVEL_FAILEED = 2;
  static constexpr int32_t MENU_NO_LIFE = 4;
  static constexpr int32_t MENU_SUCCESS = 5;
  static constexpr int32_t MENU_CONFIRM_EXIT = 6;
  static constexpr int32_t MENU_MESSAGE = 7;
  // What fills an empty "DialogLevelFailed" / "DialogLevelSuccess" object.
  static constexpr std::string_view PREFAB_LEVEL_FAILED_DIALOG =
      "_TarselContent/XPrefabs/Ui/DialogLevelFailed";
  static constexpr std::string_view PREFAB_LEVEL_SUCCESS_DIALOG =
      "_TarselContent/XPrefabs/Ui/DialogLevelSuccess";

  // How the stack opens and closes a dialog it does not build itself (exit
  // confirmation, market, no-life). Without one, the dialog's object is
  // just switched on and off.
  struct MenuPanel {
    std::function<void()> show;
    std::function<void()> hide;
  };

  // `canvas` holds "GuiTop" with "TxtLevel", "TxtMovesLeft" (whose designer
  // pulse is the moves pulse) and "TxtBonusMovesLeft", and "GuiBottom";
  // `tCollectionTouchLayer` is the scene's "TouchConsumingLayer". Ends with
  // InitUi().
  GameUiHelper(GameSharedData* sharedData, engine::Node* tCollectionTouchLayer,
               engine::Node* canvas);
  ~GameUiHelper() override;
  GameUiHelper(const GameUiHelper&) = delete;
  GameUiHelper& operator=(const GameUiHelper&) = delete;

  // At construction and on every reload: takes the level's move budget,
  // shows the level name and the moves, clears the bonus text.
  void InitUi();
  // The board has come in: the collection targets move to the world points
  // under the fruit icon and the star area, and the bonus moves show.
  void OnFinishEnterAnimation();
  // A turn or push has ended: pulse the counter, spend one move (level
  // moves first, then bonus moves) and show both counters.
  void DecreaseMove();
  // Bought moves: the moves text shows the level and bonus moves together.
  void GiveExtraMoves(int32_t extraMoveCount);
  // Replays the moves pulse, e.g. when a tap finds no moves left.
  void RestartMovesPulse();
  // Shows or hides the layer that swallows board touches while fruit appear.
  void SetCollectionTouchLayerState(bool isActive);
  void AnimateBonusStars(std::function<void()> onComplete);

  // The dialog stack. Each opener pushes the dialog on screen.
  void OnClickLevelFailed(GameFailReason failReason);
  void OnClickSuccess(int32_t totalFruits, int32_t collectedFruits, int32_t totalStars,
                      int32_t collectedStars);
  void OnCLickConfirmExit();
  void OnClickMarket() override;
  void OnClickNoLife() override;
  // Back to the dialog under the top one (or none); the back key calls it.
  void OnClickMenuClose() override;
  // Message 400 (DIALOG_ID_MESSAGE).
  void OnShowMessageDialog(std::string_view title, std::string_view message,
                           std::string_view positive) override;
  void OnShowMessageDialog(int32_t dialogId, std::string_view title, std::string_view message,
                           std::string_view positive) override;
  void OnMessageDialogClosed(int32_t dialogId);
  void onDialogPositive(int32_t dialogId) override;
  void onDialogNegative(int32_t dialogId) override;
  void SetCurrentMenu(int32_t menuToBeCurrent, int32_t menuToBePrevious,
                      bool shouldAddIntoBackstack);
  // Leaving the game scene: asks the scene's SceneSwitcher (when there is
  // one) for the menu scene and notes the request.
  void LoadMenuScene() override;
  void SetMenuPanel(int32_t menuId, MenuPanel panel);
  // The life display reads the profile again / the hearts fly to it.
  void RefreshLifeStatusChecker() override;
  void OnGainLife() override;
  void onUpdate() override;

  int32_t currentMenu = MENU_MAIN;
  std::vector<int32_t> menuBackstack;
  // The scene asked for last ("" while none).
  std::string requestedScene;
  engine::Node* imgBlurBg = nullptr;
  engine::OpacityGroup* imgBlurCanvasGroup = nullptr;
  PostprocessingBlur* postprocessingBlur = nullptr;
  engine::Node* tLevelFailedDialog = nullptr;
  engine::Node* tLevelSuccessDialog = nullptr;
  engine::Node* tConfirmExitDialog = nullptr;
  engine::Node* tNoLifeDialog = nullptr;
  engine::Node* tMarketDialog = nullptr;
  // Rebuilt by every InitUi.
  std::unique_ptr<LevelFailedDialog> levelFailedDialog;
  std::unique_ptr<LevelSuccessDialog> levelSuccessDialog;

  // Stars, fruit and bonus stars.
  std::unique_ptr<GameUiCollectiblesHelper> gameUiCollectiblesHelper;
  // Life display, hint, settings, exit confirmation, no-lives and market
  // dialogs, ad screen: built once, kept across reloads.
  std::unique_ptr<GameUiPanels> gameUiPanels;

  GameSharedData* sharedData = nullptr;
  engine::Node* tCollectionTouchLayer = nullptr;
  engine::Node* tGuiTop = nullptr;
  engine::Node* tGuiBottom = nullptr;
  engine::Node* txtLevelInfo = nullptr;
  engine::Node* txtMovesLeft = nullptr;
  engine::Node* txtBonusMovesLeft = nullptr;
  // The first designer tween on "TxtMovesLeft"; null until content gives it one.
  engine::TweenAnimation* animMovesLeft = nullptr;
  engine::Node* canvas = nullptr;
  engine::Node* tFruitCollectionTarget = nullptr;
  engine::Node* tStarCollectionTarget = nullptr;
  // The fruit icon ("FxFlareIcon") and the star area ("StarsParent").
  engine::Node* rectFruitIcon = nullptr;
  engine::Node* rectStarParent = nullptr;
  // What the texts show.
  std::string levelText;
  std::string movesLeftText;
  std::string bonusMovesText;

 private:
  void ShowMoves(int32_t moves);
  void ShowBonusMoves(std::string text);
  engine::TweenAnimation* MovesPulse();
  static void FillFromTemplate(engine::Node* dialog, std::string_view path);
  void OpenMenu(int32_t menu, int32_t previous);
  void CloseMenu(int32_t menu, int32_t next);
  void ShowPanel(int32_t menu, engine::Node* fallback);
  void HidePanel(int32_t menu, engine::Node* fallback);

  std::map<int32_t, MenuPanel> menuPanels_;
  // The dialogs of the last level: a reload is started from inside one of
  // their button handlers, so they are freed one reload later.
  std::unique_ptr<LevelFailedDialog> retiredFailedDialog_;
  std::unique_ptr<LevelSuccessDialog> retiredSuccessDialog_;
  bool blurPending_ = false;
};

}  // namespace tarsel
