#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/math/Vec3.h"
#include "game/Scripts/GameController/FrameListenerList.h"
#include "game/profile/PlayerSettings.h"

namespace engine {
class Clock;
class Node;
class Selectable;
}  // namespace engine

namespace tarsel {

class GameController;
class PlayerController;
class EntityController;
// In-game components, held by pointer: the map editor's bare play state has none.
class GameUiHelper;
class AmbienceHelper;
class SfxHelper;
class GameEnvironmentHelper;
class LifeStatusChecker;
class GameEnterExitHelper;
class DirectionController;
class RotationController;
class NotificationController;
class GameEasterEggHelper;
class GameLevelCompleteHelper;
class LifeGainAnimation;
class TutorialHelper;
class AgentController;
class Agent;
// Registry values.
class StarController;
class PlantController;
class PlantFruitController;
class ResourceIndicator;
class LightController;
class BaseLiquidController;
class IceController;
class LensController;

// The play state of one level: the state machine, the move budget, the count
// of running animations, the timed out-of-moves check, the registries of the
// level's objects and the per-frame listeners. Everything in the game scene
// gets this object when it is built and reaches the rest through it.
class GameSharedData {
 public:
  static constexpr int32_t STATE_INTRO = 0;
  static constexpr int32_t STATE_PLAYING = 1;
  static constexpr int32_t STATE_COMPLETED_FAIL = 2;
  // Nothing enters it; kept so the numbers stay those of saved tools.
  static constexpr int32_t STATE_OUTRO = 3;
  static constexpr int32_t STATE_COMPLETED_SUCCESS = 4;

  // Builds the state for the controller's current level (gameLevel may be
  // missing: then the budget is 0 and the board stays empty). `canvas` and
  // `mainCamera` are the scene's objects of those names.
  GameSharedData(GameController* gameController, PlayerController* playerController,
                 engine::Node* mainCamera, engine::Node* canvas);
  ~GameSharedData();
  GameSharedData(const GameSharedData&) = delete;
  GameSharedData& operator=(const GameSharedData&) = delete;

  // A bare object with nothing but empty registries, for the map editor.
  static std::unique_ptr<GameSharedData> GetMapBuilderSharedData();

  // Frame dispatch: the same call on every listener, in list order.
  void onStart();
  void onUpdate();
  void onFixedUpdate();
  void onLateUpdate();
  // Skips a listener that is already registered.
  void AddFrameListener(FrameListener* listener) { frameListeners.add(listener); }
  void RemoveFrameListener(FrameListener* listener) { frameListeners.remove(listener); }

  // State machine. Every setter also disarms the out-of-moves check.
  int32_t GetCurrentState() const { return currentState; }
  bool IsCurrentStatePlaying() const { return currentState == STATE_PLAYING; }
  bool IsStateFail() const { return currentState == STATE_COMPLETED_FAIL; }
  bool IsStateSuccess() const { return currentState == STATE_COMPLETED_SUCCESS; }
  bool IsLevelCompleted() const { return IsStateFail() || IsStateSuccess(); }
  void SetStatePlaying() { SetState(STATE_PLAYING); }
  void SetStateFail() { SetState(STATE_COMPLETED_FAIL); }
  void SetStateSuccess() { SetState(STATE_COMPLETED_SUCCESS); }

  // Moves. SetMovesLeft() takes the budget from the level and refreshes the
  // level index and biome folder.
  void SetMovesLeft();
  void SetMovesLeft(int32_t moves) { movesLeft = moves; }
  void AddMoves(int32_t moves) { movesLeft += moves; }
  // One finished turn or push: the level's moves first, then bonus moves.
  void DecreaseMove();
  // A finished turn or push pays its move through the HUD when there is one,
  // so the counter on screen follows.
  void SpendMove();
  int32_t GetTotalMovesLeft() const { return movesLeft + bonusMovesLeft; }
  int32_t GetRawMovesLeft() const { return movesLeft; }
  int32_t GetBonusMovesLeft() const { return bonusMovesLeft; }

  // Animations that matter for the outcome; not clamped at 0.
  void IncreaseAnimationCount() { ++animatingObjectCount; }
  void DecreaseAnimationCount();
  bool IsAnyObjectAnimating() const { return animatingObjectCount > 0; }
  void ResetAnimationCount() { animatingObjectCount = 0; }

  // Arms the out-of-moves check when the moves are used up and nothing
  // animates, without spending a move.
  void ControlLevelFailed();
  void ResetLevelFailControl();

  // A plant completed; when all have, the level is won.
  void OnPlantComplete();
  // The enter sequence has ended: play begins.
  void OnFinishEnterAnimation();

  // One more star on the board. The HUD's AddStar (with its star slot) wraps
  // this; the board builder calls it directly only when there is no HUD.
  void AddStar();

  // Registries.
  void AddLight(int id, LightController* light) { mapLightControllers[id] = light; }
  void RemoveLight(int id) { mapLightControllers.erase(id); }
  void ClearLights() { mapLightControllers.clear(); }
  LightController* getLightController(int id) const;
  BaseLiquidController* getLiquidController(int id) const;
  void ResetCollectibleCount();
  // Drops every selection: the shared controls' (back to idle, arrows
  // hidden) and the engine's.
  void ResetSelections();
  // Picks this play's icon (and so colour) of every resource kind.
  void InitResourceInfos();
  // Forgets every kind's indicator (their objects stay where they are).
  void ClearResourceInfos();
  // The scene object made for resource `id` by InitResourceInfos, or nullptr.
  engine::Node* GetResourceIndicatorNode(int id) const;

  // The level's number from its short name; -1 without a level.
  int32_t GetLevelIndex() const;
  // Stars picked up plus bonus moves left, at most 3.
  int32_t GetCollectedStarCount() const;
  void Reload();

  // Expires when this object is deleted; entities hold it so they never
  // touch a play state that is gone.
  std::weak_ptr<void> lifetime() const { return lifetime_.token(); }

  // Fields, in the order the rest of the game knows them.
  engine::Node* canvas = nullptr;
  engine::Node* mainCamera = nullptr;
  GameController* gameController = nullptr;
  PlayerController* playerController = nullptr;
  // The in-game components below are owned here, by the HUD's panels
  // (the life checker and the heart animation) or by the scene; a missing one
  // stays null and its steps are skipped. The map editor's bare object has
  // none of them.
  GameUiHelper* gameUiHelper = nullptr;                    // HUD and dialog stack
  AmbienceHelper* ambienceHelper = nullptr;                // music and ambience
  SfxHelper* sfxHelper = nullptr;                          // sound effects
  GameEnvironmentHelper* gameEnvironmentHelper = nullptr;  // biome environment
  LifeStatusChecker* lifeStatusChecker = nullptr;          // life display
  GameEnterExitHelper* gameEnterExitHelper = nullptr;      // enter/exit sequences
  // The shared movement and rotation controls (not owned: they live on the
  // scene's "Direction" and "Rotation" objects).
  DirectionController* directionController = nullptr;
  RotationController* rotationController = nullptr;
  // The entity selected last; cleared when that entity goes away.
  engine::Selectable* previousSelection = nullptr;
  // Null: the window schedules the reminders (GameWindow), not the play state.
  NotificationController* notificationController = nullptr;
  GameEasterEggHelper* easterEggHelper = nullptr;          // decorations
  GameLevelCompleteHelper* levelCompleteHelper = nullptr;  // success sequence
  LifeGainAnimation* lifeGainAnimation = nullptr;          // life-gain animation
  std::vector<StarController*> starControllers;
  std::vector<PlantController*> plantControllers;
  std::vector<PlantFruitController*> fruitControllers;
  FrameListenerList frameListeners;
  // Keyed by resource id (light 0-4, water 10-19).
  std::map<int, ResourceIndicator*> mapResourceInfos;
  // Keyed by the instance id of the object concerned.
  std::map<int, LightController*> mapLightControllers;
  std::map<int, BaseLiquidController*> mapLiquidControllers;
  std::map<int, IceController*> mapIceControllers;
  std::map<int, LensController*> mapLensControllers;
  PlayerSettings playerSettings;
  TutorialHelper* tutorialHelper = nullptr;  // tutorial hand
  // Set and used only by the solver.
  AgentController* agentController = nullptr;
  std::vector<Agent*> agentList;
  std::string currentBiomePath;
  int32_t currentLevelIndex = 0;
  // Twice the border walls; sizes each water source's pool of falls.
  int32_t maxPossibleLiquidFallCount = 0;
  int32_t starsTotal = 0;
  int32_t starsLeft = 0;
  int32_t fruitsTotal = 0;
  int32_t fruitsLeft = 0;
  // Every entity built from the level, in file order. An entity that is
  // deleted takes itself out.
  std::vector<EntityController*> entityList;
  int32_t currentState = STATE_INTRO;
  int32_t animatingObjectCount = 0;
  bool failedControlActive = false;
  // Seconds until the armed check fires.
  float failedControlTimeLeft = 0;
  int32_t movesLeft = 0;
  int32_t bonusMovesLeft = 0;
  // Set by the host while the device's back key (Escape) is down.
  bool backKeyHeld = false;
  // The turns and pushes started since the board was built, in the headless
  // player's notation ("x,z:cw", "x,z:+x"): how the solver's hint finds the
  // board as it stands.
  std::vector<std::string> playedMoves;
  void RecordMove(engine::Vec3 cell, const std::string& action);

 private:
  GameSharedData() = default;

  void SetState(int32_t state);
  void ArmLevelFailControlIfOutOfMoves();
  // The out-of-moves check of one frame.
  void UpdateLevelFailControl(float deltaTime);
  float FrameDeltaTime();

  // Owners of the in-game components made by the play state itself (the
  // fields above point into them).
  std::unique_ptr<AmbienceHelper> ownedAmbienceHelper_;
  std::unique_ptr<SfxHelper> ownedSfxHelper_;
  std::unique_ptr<GameEnvironmentHelper> ownedGameEnvironmentHelper_;
  std::unique_ptr<GameEnterExitHelper> ownedGameEnterExitHelper_;
  std::unique_ptr<GameUiHelper> ownedGameUiHelper_;
  std::unique_ptr<TutorialHelper> ownedTutorialHelper_;
  std::unique_ptr<GameLevelCompleteHelper> ownedLevelCompleteHelper_;
  std::unique_ptr<GameEasterEggHelper> ownedEasterEggHelper_;
  // The icon objects of the resource kinds by resource id, made by
  // InitResourceInfos through ResourceIndicator, which also fills
  // mapResourceInfos.
  std::map<int, engine::Node*> resourceIndicatorNodes_;
  engine::Liveness lifetime_;
  bool warnedNoClock_ = false;
};

}  // namespace tarsel
