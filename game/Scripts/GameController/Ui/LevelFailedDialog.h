#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/Scripts/GameController/GameFailReason.h"

#include "engine/core/Liveness.h"

namespace engine {
class Button;
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace tarsel {

class ChildMenuListener;
class FirebaseEvent;
class GameLevel;
class GameSharedData;
class PlayerController;

// The dialog of a lost level: why it was lost, another try (a life), two
// extra moves for coins when the moves ran out, or the menu.
class LevelFailedDialog {
 public:
  static constexpr std::string_view BTN_TRY_AGAIN = "BtnTryAgain";
  static constexpr std::string_view TXT_LEVEL_FAILED_REASON = "TxtLevelFailedReason";
  static constexpr std::string_view BTN_GET_EXTRA_MOVES = "BtnExtraMoves";
  static constexpr std::string_view TXT_EXTRA_MOVE_COUNT = "TxtExtraMoveCount";
  static constexpr std::string_view TXT_EXTRA_MOVE_AMOUNT = "TxtExtraMoveAmount";
  static constexpr std::string_view TITLE = "Level Failed";

  // `gameLevel` gets its extra-move count set (it is the controller's level).
  LevelFailedDialog(engine::Node* tLevelFailedDialog, GameLevel* gameLevel,
                    GameSharedData* sharedData, ChildMenuListener* childMenuListener);
  ~LevelFailedDialog();
  LevelFailedDialog(const LevelFailedDialog&) = delete;
  LevelFailedDialog& operator=(const LevelFailedDialog&) = delete;

  void SetupExtraMoves(engine::Node* tLevelFailedDialog, const GameLevel* gameLevel);
  // Writes the reason and shows the extra-moves offer only for a level that
  // ran out of moves; an unknown reason changes nothing.
  void SetFailReason(GameFailReason failReason);
  void Show();
  void Hide();
  void OnTryAgainClicked();
  void OnExtraMovesClicked();

  engine::Node* tLevelFailedDialog = nullptr;
  engine::OpacityGroup* cgLevelFailedDialog = nullptr;
  GameLevel* gameLevel = nullptr;
  GameSharedData* sharedData = nullptr;
  PlayerController* playerController = nullptr;
  engine::Text* txtLevelFailedReason = nullptr;
  engine::Node* tExtraMoves = nullptr;
  // Coins for the extra moves.
  int32_t extraMovePrice = 0;
  ChildMenuListener* childMenuListener = nullptr;
  engine::Button* btnTryAgain = nullptr;
  // Where the try-again event goes; the game's analytics unless a test sets another.
  FirebaseEvent* analytics = nullptr;

 private:
  void PlayClick();

  engine::Liveness alive_;
};

}  // namespace tarsel
