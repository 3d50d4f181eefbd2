#include "game/Scripts/Menu/Dialogs/LevelInfoDialog.h"

#include <array>
#include <string>

#include "engine/input/SelectionSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

engine::Node* find(engine::Node* parent, std::string_view name) {
  return VantorUtils::findChildByName(parent, name);
}

void setActive(engine::Node* node, bool active) {
  if (node) node->setActive(active);
}

}  // namespace

LevelInfoDialog::LevelInfoDialog(engine::Node* dialog, MenuSharedData* shared)
    : tLevelInfoDialog(dialog), sharedData(shared) {
  if (dialog) {
    canvasGroup = dialog->getComponent<engine::OpacityGroup>();
    if (!canvasGroup) canvasGroup = dialog->addComponent<engine::OpacityGroup>();
  }
  engine::Node* holder = find(dialog, GO_INFO_MESSAGE_HOLDER);
  tAvatarSolved = find(holder, GO_INFO_MESSAGE_AVATAR_SOLVED);
  tAvatarPlay = find(holder, GO_INFO_MESSAGE_AVATAR_PLAY);
  tAvatarLocked = find(holder, GO_INFO_MESSAGE_AVATAR_LOCKED);
  txInfoMessage = find(holder, GO_INFO_MESSAGE);
  tPlayBtn = find(dialog, XConst::GO_MENU_BTN_PLAY);
  SfxHelper* sfx = shared ? shared->sfxHelper : nullptr;
  auto click = [sfx] {
    if (sfx) sfx->PlayUiClick();
  };
  UiExtensions::SetOnClickListener(
      dialog, XConst::GO_MENU_BTN_PLAY, [this] { OnPlayClicked(); }, click);
  UiExtensions::SetOnClickListener(
      dialog, XConst::GO_MENU_BTN_CLOSE, [this] { OnCloseClicked(); }, click);
  UiExtensions::SetText(find(dialog, "TxtTitle"),
                        std::string(XStrings::MAIN_MENU_TITLE_LEVEL_INFO));
  txLevelStatus = find(dialog, GO_LVL_STATUS);
  txLevelCreatorName = find(dialog, GO_LVL_CREATOR_NAME);
  txLevelName = find(dialog, GO_LVL_NAME);
  txLevelShortName = find(dialog, GO_LVL_SHORT_NAME);
  txLevelSize = find(dialog, GO_LVL_SIZE);
  txLevelMoves = find(dialog, GO_LVL_MOVES);
  if (dialog) dialog->setActive(false);
}

LevelInfoDialog::~LevelInfoDialog() = default;

void LevelInfoDialog::setLevelInfo(int chosen) {
  level = chosen;
  const int highest = PlayerController::GetInstance().GetMaxReachedLevelIndex();
  isLevelUnlocked = highest >= level;
  isLevelSolved = level < highest;
  gameLevel = LevelUtils::GetLevel(level);
  // A level without a file cannot be played, however far the player got.
  setActive(tPlayBtn, isLevelUnlocked && gameLevel != nullptr);
  setActive(txInfoMessage, true);
  setActive(tAvatarSolved, false);
  setActive(tAvatarPlay, false);
  setActive(tAvatarLocked, false);
  std::string_view message;
  engine::Node* avatar = nullptr;
  // A marker whose level has not shipped (or would not load) is not news of a
  // solved or playable puzzle.
  if (level >= XConst::MAX_LEVEL_COUNT || !gameLevel) {
    message = XStrings::ComingSoon;
    avatar = tAvatarPlay;
  } else if (!isLevelUnlocked) {
    message = XStrings::LevelLocked;
    avatar = tAvatarLocked;
  } else if (isLevelSolved) {
    message = XStrings::LevelSolved;
    avatar = tAvatarSolved;
  } else {
    message = XStrings::LetsGo;
    avatar = tAvatarPlay;
  }
  UiExtensions::SetText(txInfoMessage, std::string(message));
  setActive(avatar, true);
}

void LevelInfoDialog::Show() {
  if (level == LEVEL_INVALID || !tLevelInfoDialog) return;
  const std::array<engine::Node*, 6> details{txLevelStatus,    txLevelCreatorName, txLevelName,
                                             txLevelShortName, txLevelSize,        txLevelMoves};
  for (engine::Node* text : details)
    setActive(text, gameLevel != nullptr);
  if (gameLevel) {
    UiExtensions::SetText(txLevelStatus,
                          std::string(isLevelSolved ? XStrings::Solved : XStrings::Unsolved));
    UiExtensions::SetText(txLevelCreatorName, gameLevel->levelCreatorName);
    UiExtensions::SetText(txLevelName, gameLevel->levelName);
    UiExtensions::SetText(txLevelShortName, gameLevel->levelShortName);
    UiExtensions::SetText(txLevelSize, std::to_string(gameLevel->mapSize));
    UiExtensions::SetText(txLevelMoves, std::to_string(gameLevel->moveCount));
  }
  if (auto* selection = tLevelInfoDialog->scene().service<engine::SelectionSystem>())
    selection->deselectAll();
  *shown_ = true;
  tLevelInfoDialog->setActive(true);
  AnimHelper::FadeIn(canvasGroup);
}

void LevelInfoDialog::Hide() {
  level = LEVEL_INVALID;
  *shown_ = false;
  AnimHelper::FadeOut(canvasGroup,
                      [shown = std::weak_ptr<bool>(shown_), dialog = tLevelInfoDialog] {
                        auto still = shown.lock();
                        if (still && !*still && dialog) dialog->setActive(false);
                      });
}

void LevelInfoDialog::OnPlayClicked() {
  // A level without a file cannot be played; Play stays where it is.
  if (level == LEVEL_INVALID || !gameLevel) return;
  PlayerController::GetInstance().SetCurrentLevelIndex(level);
  if (sharedData) sharedData->StartGame();
}

void LevelInfoDialog::OnCloseClicked() {
  if (sharedData && sharedData->menuUiHelper) sharedData->menuUiHelper->OnClickMenuClose();
}

}  // namespace tarsel
