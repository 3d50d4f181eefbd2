#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/ListenerHandle.h"
#include "engine/scene/Behaviour.h"
#include "game/Scripts/GameController/GameFailReason.h"
#include "game/Scripts/GameController/OpenedDialog.h"
#include "game/collectibles/BasePlantController.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameLevel;
class GameSharedData;
class PlayerController;
class MapCenterController;
class FPSDisplay;
class ObjectVisibilityController;
class GameDevHelper;
class NotificationController;
class LensAgent;
class MirrorAgent;
class MoveAgent;

// The gameplay scene's controller: finds the scene's fixed objects, loads the
// level, creates the play state, has the board built and forwards the
// engine's frame calls to the play state. Lives on an object whose parent
// also holds "PrefabMap".
class GameController : public engine::Behaviour {
 public:
  // Names of the scene objects it looks up (the others come from XConst).
  static constexpr std::string_view GO_ROOT = "_DevGameScene";
  static constexpr std::string_view GO_AUDIO_HOLDER = "AudioHolder";
  static constexpr std::string_view GO_PREFAB_MAP = "PrefabMap";
  static constexpr std::string_view GO_PREFAB_MAP_EDITOR = "_DevMapEditor";
  static constexpr std::string_view GO_AGENTS = "Agents";
  static constexpr std::string_view GO_PLATFORMS = "platforms";
  static constexpr std::string_view GO_WALLS = "walls";
  static constexpr std::string_view GO_LIQUIDS = "liquids";
  static constexpr std::string_view GO_ENTITIES = "entities";
  static constexpr std::string_view GO_INDICATORS = "indicators";
  static constexpr std::string_view GO_LIGHTS = "lights";
  static constexpr std::string_view GO_TOUCH_CONSUMING_LAYER = "TouchConsumingLayer";
  static constexpr std::string_view GO_DIALOGS = "Dialogs";
  // The object carrying the touch-input dispatcher; switching it off stops
  // every touch.
  static constexpr std::string_view GO_TOUCH_INPUT = "TouchInput";
  static constexpr std::string_view GO_EASTER_EGGS = "easterEggs";
  static constexpr std::string_view GO_NON_SELECTABLE_VFX = "NonSelectableVfx";
  static constexpr std::string_view GO_VFX_STARS = "VfxStars";
  static constexpr std::string_view GO_VFX_LEVEL_SUCCESS = "VfxLevelSuccess";
  static constexpr std::string_view GO_TUTORIAL_HAND = "TutorialHand";

  // Methods scheduled by name after a delay.
  static constexpr std::string_view METHOD_CHECK_LEVEL_COMPLETE = "OnLevelCompleted";
  static constexpr std::string_view METHOD_SHOW_SUCCESS_DIALOG = "ShowLevelSuccessDialog";
  static constexpr std::string_view METHOD_CHECK_LEVEL_FAILED = "OnLevelFailed";
  // Seconds between tries of a level completion that waits for animations.
  static constexpr float DELAY_RETRY_LEVEL_COMPLETE = 0.5f;
  // Seconds from the end of the completion sequence to the success dialog.
  static constexpr float DELAY_SHOW_SUCCESS_DIALOG = 6.0f;

  GameController();
  ~GameController() override;

  // Switches the touch-input object on or off.
  void SetTouchEnabled(bool enabled);
  // The last fruit is in: waits for running animations (retrying every
  // 0.5 s), then runs the success sequence and later opens the success dialog.
  void OnLevelCompleted();
  void ShowLevelSuccessDialog();
  // Opens the failure dialog for failReason and enters the fail state.
  void OnLevelFailed();
  // Rebuilds the board in place for the profile level index `level`
  // (restart, try again, next level).
  void ReloadMap(int level);
  void SetFailReason(GameFailReason reason) { failReason = reason; }
  // Deletes every child of `t` now, last child first; nothing for nullptr.
  void Clear(engine::Node* t);

  // Scene references, found once at start-up; a missing one stays null.
  engine::Node* canvas = nullptr;
  engine::Node* tMap = nullptr;
  engine::Node* tMapCenter = nullptr;
  engine::Node* mainCamera = nullptr;
  engine::Node* tAudioHolder = nullptr;
  engine::Node* tPlatforms = nullptr;
  engine::Node* tWalls = nullptr;
  engine::Node* tLiquids = nullptr;
  engine::Node* tEntities = nullptr;
  engine::Node* tIndicatorHolder = nullptr;
  engine::Node* tLights = nullptr;
  engine::Node* tDirection = nullptr;
  engine::Node* tTouchConsumingLayer = nullptr;
  engine::Node* tRotation = nullptr;
  engine::Node* tDialogs = nullptr;
  engine::Node* tTouchInput = nullptr;
  engine::Node* tEasterEggs = nullptr;
  engine::Node* tVfxNonSelectable = nullptr;
  engine::Node* tVfxStars = nullptr;
  engine::Node* tVfxLevelSuccess = nullptr;
  engine::Node* tTutorialInGame = nullptr;
  engine::Node* tTutorialUi = nullptr;
  engine::Node* tMapEditor = nullptr;
  engine::Node* tAgents = nullptr;

  // Created at start-up; lives as long as the scene.
  std::unique_ptr<GameSharedData> sharedData;
  // The board spin, on "MapCenter" (not owned: a component of that object).
  MapCenterController* mapCenterController = nullptr;
  PlayerController* playerController = nullptr;
  // The level being played; null when its file is missing.
  std::unique_ptr<GameLevel> gameLevel;
  // Null: the window schedules the reminders (GameWindow), so headless runs send none.
  NotificationController* notificationController = nullptr;
  // The frame-time overlay of a developer session (a component of its own
  // object); null otherwise.
  FPSDisplay* fpsDisplay = nullptr;
  // The run-time list of entities, hidden until a developer asks for it.
  ObjectVisibilityController* objectList = nullptr;
  // The developer panel of a developer session; null otherwise.
  std::unique_ptr<GameDevHelper> devHelper;
  GameFailReason failReason = GameFailReason::NO_MORE_MOVES;
  // The solver's agents by entity id; empty in the game.
  std::map<int, LensAgent*> mapLensAgents;
  std::map<int, MirrorAgent*> mapMirrorAgents;
  std::map<int, MoveAgent*> mapMoveAgents;

  // Every result dialog opened since the scene started, oldest first. The
  // dialogs themselves come with the HUD; this is what they were asked to show.
  std::vector<OpenedDialog> openedDialogs;

  // The won board is waiting for its success dialog (a tap opens it now).
  bool IsSuccessDialogPending() const { return successDialogPending_; }

  void onStart() override;
  void onFixedUpdate() override;
  void onUpdate() override;
  void onLateUpdate() override;

 protected:
  void onDestroy() override;

 private:
  void FindSceneObjects();
  // The developer session's tools: the frame-time overlay and the panel.
  void OpenDeveloperTools();
  void LoadLevel(int levelIndex);
  void ApplyFramePacing();
  void GenerateBoard();
  // What follows the success sequence: the success dialog after a while.
  void OnLevelCompleteSequenceFinished();
  // A tap while the won board waits for its dialog opens the dialog at once.
  void OnTapWhileDialogPending();
  void SpendLife();
  // Tells the enter sequence the side of the board it frames.
  void SetEnterMapSize();
  void StartEnterSequence();

  // What the source boards' hint lines point at.
  BasePlantController::HintTargetService hintTargets_;
  engine::ListenerHandle skipTapHandle_;
  // The success dialog is scheduled and not yet open.
  bool successDialogPending_ = false;
};

}  // namespace tarsel
