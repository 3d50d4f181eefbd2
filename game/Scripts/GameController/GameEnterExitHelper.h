#pragma once

#include "engine/math/Vec2.h"
#include "game/Scripts/GameController/BaseEnterExitHelper.h"

namespace engine {
class Node;
}

namespace tarsel {

class CameraZoomControl;
class GameSharedData;

// The game scene's sequencer: the fade plus the camera moves. The enter move
// glides the camera from far out to a framing that fits the board on the
// screen; the success move glides it back out before the fireworks.
class GameEnterExitHelper : public BaseEnterExitHelper {
 public:
  // Width over height of the screen the framing was designed for.
  static constexpr float SCREEN_RATIO_1080x1920 = 0.5625f;
  // Distance factors per cell of board side: where the enter move ends on
  // the reference screen, the closest the player may pinch, the farthest
  // during play and where the enter move starts.
  static constexpr float ZOOM_MULTIPLIER = 0.2f;
  static constexpr float ZOOM_MIN_MULTIPLIER = 0.15f;
  static constexpr float ZOOM_MAX_MULTIPLIER = 0.3f;
  static constexpr float ZOOM_MAX_MULTIPLIER_ENTRANCE = 0.4f;
  // Seconds the exit waits before its fade.
  static constexpr float EXIT_ANIM_DELAY = 2;

  // Takes the zoom control of `mainCamera`, adding one when the scene did not.
  GameEnterExitHelper(GameSharedData* sharedData, engine::Node* mainCamera, engine::Node* canvas);
  ~GameEnterExitHelper() override;

  // The enter sequence: touch off, the fade, then the camera glides from
  // mapSize × 0.4 to its framing over 3 s and play begins. The argument is
  // not used.
  void performEnterAnimations(Listener enterListener) override;
  // Touch off, the camera glides out to ZoomMax over 3 s, then `listener`.
  void PerformLevelSuccessExitAnimation(Listener listener);
  // Stops the camera moves without their endings (a reload starts its own);
  // gives back the enter move's hold on the animation count.
  void StopCameraMoves();

  // (0.5625 − width ÷ height) ÷ 3: taller screens end the enter farther out.
  float GetAdditionalZoomMultiplier() const;
  void SetMapSize(float size) { mapSize = size; }
  void OnAnimUpdate(float value);
  // Screen pixels the framing is computed for. Until set, the main camera's
  // viewport (the window), or 1080 × 1920 without a camera.
  void SetScreenSize(engine::Vec2 pixels);
  engine::Vec2 ScreenSize() const;
  // The nearest zoom at which the whole board and its requirement boards
  // lie in the screen's free area (clear of the bars and the hint button);
  // 0 without a camera or board. Tilts the camera so the board sits in the
  // middle of that area.
  float FramingZoom();
  // Whether the enter move is running.
  bool IsEnterMoveRunning() const { return holdsAnimation_; }

  GameSharedData* sharedData = nullptr;
  engine::Node* mainCamera = nullptr;
  CameraZoomControl* cameraZoom = nullptr;
  // Side of the current board, cells.
  float mapSize = 0;

 private:
  void TweenZoom(float from, float to, float duration, Listener done);
  void FinishEnterMove();
  void SetTouchEnabled(bool enabled);

  engine::Vec2 screenSize_{};
  // The framing fit of the level being entered (FramingZoom()).
  float fitZoom_ = 0;
  // The camera's tilt as the scene made it, degrees; each framing starts there.
  float basePitch_ = 0;
  bool basePitchKept_ = false;
  bool screenSizeSet_ = false;
  // The enter move counts as a running animation, so nothing judges the
  // board before the player can touch it.
  bool holdsAnimation_ = false;
};

}  // namespace tarsel
