#pragma once

#include <cstdint>
#include <memory>

#include "game/Scripts/GameController/FrameListenerList.h"
#include "game/profile/PlayerSettings.h"

namespace engine {
class Node;
}

namespace tarsel {

class AdController;
class AmbienceHelper;
class LifeGainAnimation;
class LifeStatusChecker;
class MenuController;
class MenuEnterExitHelper;
class MenuEnvironmentHelper;
class MenuUiHelper;
class PlayerController;
class SfxHelper;

// The menu scene's shared state, built once per entry into the menu: the
// profile's settings as read at entry, the sound players, the fades, the
// landing environment, the dialog navigator and the life display. Every
// part of the menu receives it and reaches the others through it.
class MenuSharedData {
 public:
  static constexpr int32_t STATE_INTRO = 0;
  static constexpr int32_t STATE_IDLE_LANDING = 1;
  static constexpr int32_t STATE_IDLE_ROADMAP = 2;
  // Offered by the state list, never entered: dialogs keep the state below.
  static constexpr int32_t STATE_DIALOG_OPEN = 3;
  static constexpr int32_t STATE_OUTRO = 4;

  // `canvas` is the scene's "Canvas", `audioHolder` the camera's "AudioHolder"
  // (either may be missing; the menu then shows or plays less).
  MenuSharedData(engine::Node* canvas, MenuController* menuController, engine::Node* mainCamera,
                 engine::Node* audioHolder);
  ~MenuSharedData();
  MenuSharedData(const MenuSharedData&) = delete;
  MenuSharedData& operator=(const MenuSharedData&) = delete;

  void OnFixedUpdate();
  // After the listeners: while the back key is held, one dialog closes per frame.
  void OnUpdate();
  void OnLateUpdate();

  // Play in the level info dialog: the exit fade, then the level scene.
  void StartGame();
  void OnFinishExitAnimation();
  // The first enter fade has ended.
  void OnFinishEnterAnimation();

  int32_t GetCurrentState() const { return currentState; }
  void SetCurrentState(int32_t state) { currentState = state; }
  bool IsRoadMapShown() const { return currentState == STATE_IDLE_ROADMAP; }

  engine::Node* canvas = nullptr;
  engine::Node* mainCamera = nullptr;
  MenuController* menuController = nullptr;
  AmbienceHelper* ambienceHelper = nullptr;
  PlayerController* playerController = nullptr;
  PlayerSettings playerSettings;
  LifeGainAnimation* lifeGainAnimation = nullptr;
  FrameListenerList frameListeners;
  LifeStatusChecker* lifeStatusChecker = nullptr;
  MenuEnterExitHelper* menuEnterExitHelper = nullptr;
  MenuEnvironmentHelper* menuEnvironmentHelper = nullptr;
  MenuUiHelper* menuUiHelper = nullptr;
  AdController* adController = nullptr;
  SfxHelper* sfxHelper = nullptr;
  int32_t currentState = STATE_INTRO;
  bool isLandingPageActive = false;
  // Set by the host while the back key (Escape) is down.
  bool backKeyHeld = false;

 private:
  std::unique_ptr<AmbienceHelper> ownedAmbienceHelper_;
  std::unique_ptr<SfxHelper> ownedSfxHelper_;
  std::unique_ptr<MenuEnvironmentHelper> ownedEnvironmentHelper_;
  std::unique_ptr<MenuEnterExitHelper> ownedEnterExitHelper_;
  std::unique_ptr<LifeStatusChecker> ownedLifeStatusChecker_;
  std::unique_ptr<LifeGainAnimation> ownedLifeGainAnimation_;
  std::unique_ptr<MenuUiHelper> ownedUiHelper_;
};

}  // namespace tarsel
