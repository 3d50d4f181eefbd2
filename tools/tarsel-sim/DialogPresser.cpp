#include "tools/tarsel-sim/DialogPresser.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "game/Scripts/GameController/Ui/LevelSuccessDialog.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "tools/tarsel-sim/ShownWidgets.h"

namespace tarsel {
namespace {

// False without a HUD or success dialog, so other menus are not held up.
bool countingUp(const GameUiHelper* hud) {
  return hud && hud->currentMenu == GameUiHelper::MENU_SUCCESS && hud->levelSuccessDialog &&
         hud->levelSuccessDialog->currentState != LevelSuccessDialog::STATE_READY;
}

}  // namespace

std::string openDialogName(const GameController& controller) {
  const GameUiHelper* hud = controller.sharedData ? controller.sharedData->gameUiHelper : nullptr;
  if (!hud) return "";
  switch (hud->currentMenu) {
    case GameUiHelper::MENU_MARKET:
      return "MenuMarket";
    case GameUiHelper::MENU_LEVEL_FAILEED:
      return "DialogLevelFailed";
    case GameUiHelper::MENU_NO_LIFE:
      return "MenuNoLife";
    case GameUiHelper::MENU_SUCCESS:
      return "DialogLevelSuccess";
    case GameUiHelper::MENU_CONFIRM_EXIT:
      return "DialogConfirmExit";
    case GameUiHelper::MENU_MESSAGE:
      return "MessageDialog";
    // MENU_MAIN ends here too, as no dialog is open then.
    default:
      return "";
  }
}

std::optional<std::string> DialogPresser::press(const std::string& buttonName, double maxSeconds) {
  GameSharedData* shared = controller_.sharedData.get();
  GameUiHelper* hud = shared ? shared->gameUiHelper : nullptr;
  if (!hud) return "there is no interface";
  if (buttonName == GameUiHintController::BTN_HINT) return pressHint(maxSeconds);
  engine::UiSystem& ui = host_.runtime().ui();
  engine::Button* button = nullptr;
  // Fades and the count-up run first; a player presses once it has settled.
  // A button still growing or sliding in (the settings fan) is not pressed
  // until it stands still: its corners the same two frames running.
  std::optional<std::array<engine::Vec2, 4>> lastCorners;
  host_.advanceUntil(
      [&] {
        button = findShownButton(controller_.canvas, buttonName);
        if (!button || !button->isInteractable() || countingUp(hud) ||
            shownAlpha(button->node()) < 1.0f)
          return false;
        auto corners = ui.screenCorners(*button->node());
        const bool still =
            corners && lastCorners && *corners == *lastCorners && (*corners)[0] != (*corners)[2];
        lastCorners = corners;
        return still;
      },
      maxSeconds);
  if (!button) return "no button '" + buttonName + "' on screen";
  auto corners = ui.screenCorners(*button->node());
  if (!corners) return "button '" + buttonName + "' is not laid out";
  engine::Vec2 centre = ((*corners)[0] + (*corners)[2]) * 0.5f;

  bool clicked = false;
  engine::ListenerHandle probe = button->addClickListener([&clicked] { clicked = true; });
  const size_t dialogsBefore = controller_.openedDialogs.size();
  const int32_t menuBefore = hud->currentMenu;
  const int32_t stateBefore = shared->GetCurrentState();
  // A press that leaves for the menu replaces the scene at the end of its
  // frame: the controller, the state and the HUD are gone after it.
  const std::weak_ptr<void> level = shared->lifetime();
  host_.tap(centre);
  if (level.expired()) return std::nullopt;
  probe.remove();
  // A press that reloads the board rebuilds the dialogs, which drops every
  // listener of the button, the probe too, before the probe is reached.
  const bool answered = clicked || hud->currentMenu != menuBefore ||
                        shared->GetCurrentState() != stateBefore || !hud->requestedScene.empty();
  if (!answered) return "button '" + buttonName + "' did not take the tap";

  // Then whatever comes of it: another dialog, leaving the scene, or a board
  // at rest and in play.
  constexpr double kSettleSeconds = 0.1;
  double stillSince = -1;
  host_.advanceUntil(
      [&] {
        if (level.expired()) return true;
        if (controller_.openedDialogs.size() > dialogsBefore) return true;
        if (!hud->requestedScene.empty()) return true;
        if (hud->currentMenu != GameUiHelper::MENU_MAIN && hud->currentMenu != menuBefore)
          return true;
        const bool busy =
            shared->IsAnyObjectAnimating() ||
            (shared->rotationController && shared->rotationController->IsRotating()) ||
            (shared->directionController && shared->directionController->IsMoving());
        if (busy || !shared->IsCurrentStatePlaying() ||
            hud->currentMenu != GameUiHelper::MENU_MAIN) {
          stillSince = -1;
          return false;
        }
        if (stillSince < 0) stillSince = host_.elapsedSeconds();
        return host_.elapsedSeconds() - stillSince >= kSettleSeconds;
      },
      maxSeconds);
  return std::nullopt;
}

// The hint button takes touches, not clicks: a tap asks the solver, and the
// answer (or the market, with no hint left) comes a moment later.
std::optional<std::string> DialogPresser::pressHint(double maxSeconds) {
  GameSharedData* shared = controller_.sharedData.get();
  GameUiHelper* hud = shared->gameUiHelper;
  GameUiHintController* hint =
      hud->gameUiPanels ? hud->gameUiPanels->gameUiHintController.get() : nullptr;
  engine::Node* button =
      VantorUtils::findChildByName(controller_.canvas, GameUiHintController::BTN_HINT);
  if (!hint || !button || !button->activeInHierarchy()) return "no hint button on screen";
  // A player asks once the level has begun and the board is at rest.
  host_.advanceUntil(
      [&] {
        return shared->IsCurrentStatePlaying() && !shared->IsAnyObjectAnimating() &&
               !(shared->rotationController && shared->rotationController->IsRotating()) &&
               !(shared->directionController && shared->directionController->IsMoving());
      },
      maxSeconds);
  auto corners = host_.runtime().ui().screenCorners(*button);
  if (!corners) return "the hint button is not laid out";
  host_.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  // The solver runs in real time beside the game: the player waits, the
  // board at rest, while frames go on at a leisurely pace.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kHintWaitSeconds);
  while (hint->IsHintPending() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    host_.advanceFrames(1);
  }
  if (hint->IsHintPending()) return "the hint did not come";
  // The arrow's pulse starts once the entity's arrows are up.
  host_.advanceFrames(2);
  return std::nullopt;
}

}  // namespace tarsel
