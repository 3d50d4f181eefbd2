#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Liveness.h"

namespace engine {
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class ChildMenuListener;
class GameSharedData;

// Asks whether the player really leaves the level. Leaving counts as a
// failure of the level; once the tutorial is over that costs a life, which
// the "HeartPenalty" warning says.
class ConfirmExitDialog {
 public:
  static constexpr std::string_view BTN_CONFIRM_EXIT = "BtnConfirmExit";
  static constexpr std::string_view BTN_CONTINUE_GAME = "BtnContinueGame";
  static constexpr std::string_view GO_HEALTH_PENALTY = "HeartPenalty";

  // Binds the buttons, writes the title and starts hidden.
  ConfirmExitDialog(engine::Node* tConfirmExitDialog, GameSharedData* sharedData,
                    ChildMenuListener* childMenuListener);
  ConfirmExitDialog(const ConfirmExitDialog&) = delete;
  ConfirmExitDialog& operator=(const ConfirmExitDialog&) = delete;

  void Show();
  void Hide();
  // Fails the level with HIT_EXIT_BUTTON; the failure dialog takes over.
  void OnExitClicked();
  void OnCancelClicked();

  GameSharedData* sharedData = nullptr;
  engine::OpacityGroup* cgConfirmExitDialog = nullptr;
  engine::Node* tConfirmDialog = nullptr;
  engine::Node* tHealthPenalty = nullptr;
  ChildMenuListener* childMenuListener = nullptr;

 private:
  void PlayClick();

  engine::Liveness alive_;
};

}  // namespace tarsel
