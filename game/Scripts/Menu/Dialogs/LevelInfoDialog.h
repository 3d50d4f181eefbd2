#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class GameLevel;
class MenuSharedData;

// The puzzle info dialog ("MenuLevelInfo"): whether the tapped level is
// locked, solved or new, its name, author, size and move budget, and Play.
class LevelInfoDialog {
 public:
  static constexpr std::string_view GO_LVL_STATUS = "TxtLevelStatus";
  static constexpr std::string_view GO_LVL_CREATOR_NAME = "TxtLevelCreatorName";
  static constexpr std::string_view GO_LVL_NAME = "TxtLevelName";
  static constexpr std::string_view GO_LVL_SHORT_NAME = "TxtLevelShortName";
  static constexpr std::string_view GO_LVL_SIZE = "TxtLevelSize";
  static constexpr std::string_view GO_LVL_MOVES = "TxtLevelMoves";
  static constexpr std::string_view GO_INFO_MESSAGE_HOLDER = "HolderInfoMessage";
  static constexpr std::string_view GO_INFO_MESSAGE_AVATAR_SOLVED = "AvatarSolved";
  static constexpr std::string_view GO_INFO_MESSAGE_AVATAR_PLAY = "AvatarPlay";
  static constexpr std::string_view GO_INFO_MESSAGE_AVATAR_LOCKED = "AvatarLocked";
  static constexpr std::string_view GO_INFO_MESSAGE = "TxtInfoMessage";
  static constexpr int LEVEL_INVALID = -1;

  LevelInfoDialog(engine::Node* tLevelInfoDialog, MenuSharedData* sharedData);
  ~LevelInfoDialog();
  LevelInfoDialog(const LevelInfoDialog&) = delete;
  LevelInfoDialog& operator=(const LevelInfoDialog&) = delete;

  // Before Show(): the status, the avatar and whether Play is offered.
  void setLevelInfo(int level);
  // Nothing while no level is chosen.
  void Show();
  void Hide();
  // Plays the chosen level: it becomes the current one and the menu fades
  // out to the level scene.
  void OnPlayClicked();
  void OnCloseClicked();

  engine::Node* tLevelInfoDialog = nullptr;
  MenuSharedData* sharedData = nullptr;
  engine::Node* txLevelStatus = nullptr;
  engine::Node* txLevelCreatorName = nullptr;
  engine::Node* txLevelName = nullptr;
  engine::Node* txLevelShortName = nullptr;
  engine::Node* txLevelSize = nullptr;
  engine::Node* txLevelMoves = nullptr;
  engine::Node* tAvatarSolved = nullptr;
  engine::Node* tAvatarPlay = nullptr;
  engine::Node* tAvatarLocked = nullptr;
  engine::Node* txInfoMessage = nullptr;
  engine::Node* tPlayBtn = nullptr;
  engine::OpacityGroup* canvasGroup = nullptr;
  std::unique_ptr<GameLevel> gameLevel;
  bool isLevelSolved = false;
  bool isLevelUnlocked = false;
  int level = LEVEL_INVALID;

 private:
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
};

}  // namespace tarsel
