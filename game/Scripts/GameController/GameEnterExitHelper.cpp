#include "game/Scripts/GameController/GameEnterExitHelper.h"

#include <algorithm>

#include "engine/math/Easing.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/GameController/BoardFraming.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/XConst.h"

namespace tarsel {

GameEnterExitHelper::GameEnterExitHelper(GameSharedData* shared, engine::Node* camera,
                                         engine::Node* canvasNode)
    : BaseEnterExitHelper(canvasNode), sharedData(shared), mainCamera(camera) {
  exitAnimDelay = EXIT_ANIM_DELAY;
  if (mainCamera) {
    cameraZoom = mainCamera->getComponent<CameraZoomControl>();
    if (!cameraZoom) cameraZoom = mainCamera->addComponent<CameraZoomControl>();
  }
}

GameEnterExitHelper::~GameEnterExitHelper() {
  // The camera tweens call into this object. The play state that owns it is
  // going, so the animation count does not matter any more.
  holdsAnimation_ = false;
  StopCameraMoves();
}

void GameEnterExitHelper::SetScreenSize(engine::Vec2 pixels) {
  screenSize_ = pixels;
  screenSizeSet_ = pixels.x > 0 && pixels.y > 0;
}

engine::Vec2 GameEnterExitHelper::ScreenSize() const {
  if (screenSizeSet_) return screenSize_;
  if (const auto* camera =
          cameraZoom ? cameraZoom->node()->getComponent<engine::Camera>() : nullptr)
    return camera->viewportSize();
  return {1080, 1920};
}

// On 1080 × 2400 the ratio is 0.45, so the result is (0.5625 − 0.45) ÷ 3 = 0.0375; a board of side
// 10 then ends the enter at 10 × 0.2375 = 2.375 instead of 2.
float GameEnterExitHelper::GetAdditionalZoomMultiplier() const {
  const engine::Vec2 size = ScreenSize();
  return (SCREEN_RATIO_1080x1920 - size.x / size.y) / 3;
}

float GameEnterExitHelper::FramingZoom() {
  auto* camera = cameraZoom ? cameraZoom->node()->getComponent<engine::Camera>() : nullptr;
  if (!camera || mapSize <= 0) return 0;
  const engine::Vec2 screen = ScreenSize();
  const engine::Vec2 viewport = camera->viewportSize();
  camera->setViewportSize(screen);
  engine::Scene& scene = cameraZoom->node()->scene();
  engine::Node& eye = *cameraZoom->node();
  if (!basePitchKept_) {
    basePitch_ = eye.localEulerAngles().x;
    basePitchKept_ = true;
  }
  const BoardFraming::Framing framing = BoardFraming::Fit(
      *camera, cameraZoom->originalPos,
      BoardFraming::FramedPoints(scene, static_cast<int>(mapSize)),
      BoardFraming::FreeScreenArea(scene, screen), mapSize * ZOOM_MIN_MULTIPLIER, basePitch_);
  camera->setViewportSize(viewport);
  const engine::Vec3 euler = eye.localEulerAngles();
  eye.setLocalEulerAngles({framing.pitch, euler.y, euler.z});
  return framing.zoom;
}

void GameEnterExitHelper::OnAnimUpdate(float value) {
  if (cameraZoom) cameraZoom->Zoom = value;
}

void GameEnterExitHelper::SetTouchEnabled(bool enabled) {
  if (sharedData && sharedData->gameController)
    sharedData->gameController->SetTouchEnabled(enabled);
}

void GameEnterExitHelper::StopCameraMoves() {
  // TweenZoom registers its tween under this object, which is what makes the kill find it.
  if (auto* tweens = Tweens()) tweens->kill(this);
  if (holdsAnimation_ && sharedData) sharedData->DecreaseAnimationCount();
  holdsAnimation_ = false;
}

void GameEnterExitHelper::TweenZoom(float from, float to, float duration, Listener done) {
  engine::TweenManager* tweens = Tweens();
  // The ending runs inside this call here, so callers must have their state ready before they
  // call.
  if (!tweens || !cameraZoom) {
    // Nothing can animate: land at the end at once so play still begins.
    OnAnimUpdate(to);
    if (done) done();
    return;
  }
  tweens->value(this, from, to, duration, [this](float v) { OnAnimUpdate(v); })
      .setEase(engine::Ease::InOutCubic)
      .linkTo(*cameraZoom->node())
      .onComplete(std::move(done));
}

void GameEnterExitHelper::performEnterAnimations(Listener /*enterListener*/) {
  StopCameraMoves();
  SetTouchEnabled(false);
  BaseEnterExitHelper::performEnterAnimations(nullptr);
  if (cameraZoom) {
    cameraZoom->ZoomMin = mapSize * ZOOM_MIN_MULTIPLIER;
    cameraZoom->ZoomMax = mapSize * ZOOM_MAX_MULTIPLIER_ENTRANCE;
    cameraZoom->Zoom = cameraZoom->ZoomMax;
    cameraZoom->SetZoom(cameraZoom->Zoom);
  }
  fitZoom_ = FramingZoom();
  const float to = std::max(mapSize * (ZOOM_MULTIPLIER + GetAdditionalZoomMultiplier()), fitZoom_);
  // A screen that needs the camera farther out than the usual start starts
  // from there, so the move still comes in.
  const float from = std::max(mapSize * ZOOM_MAX_MULTIPLIER_ENTRANCE, to);
  if (cameraZoom && from > cameraZoom->ZoomMax) {
    cameraZoom->ZoomMax = from;
    cameraZoom->Zoom = from;
    cameraZoom->SetZoom(from);
  }
  if (Tweens() && cameraZoom && sharedData) {
    sharedData->IncreaseAnimationCount();
    holdsAnimation_ = true;
  }
  TweenZoom(from, to, XConst::DURATION_ANIM_CAMERA_INTRO, [this] { FinishEnterMove(); });
}

void GameEnterExitHelper::FinishEnterMove() {
  // The player's pinch range for the level: 0.15 to 0.3 times the board side.
  // Never less than the fit, so the player can always pinch out to the whole board.
  if (cameraZoom) cameraZoom->ZoomMax = std::max(mapSize * ZOOM_MAX_MULTIPLIER, fitZoom_);
  if (holdsAnimation_ && sharedData) sharedData->DecreaseAnimationCount();
  holdsAnimation_ = false;
  if (sharedData) sharedData->OnFinishEnterAnimation();
}

void GameEnterExitHelper::PerformLevelSuccessExitAnimation(Listener listener) {
  StopCameraMoves();
  SetTouchEnabled(false);
  // Starts from wherever the player's pinch left the camera. Without a zoom control both ends are
  // 0 and the listener runs at once.
  const float from = cameraZoom ? cameraZoom->Zoom : 0;
  const float to = cameraZoom ? cameraZoom->ZoomMax : 0;
  TweenZoom(from, to, XConst::DURATION_ANIM_CAMERA_OUTRO, std::move(listener));
}

}  // namespace tarsel
