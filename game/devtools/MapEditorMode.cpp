#include "game/devtools/MapEditorMode.h"

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameEnterExitHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

CameraZoomControl* ZoomOf(const GameController& controller) {
  const GameSharedData* shared = controller.sharedData.get();
  return shared && shared->gameEnterExitHelper ? shared->gameEnterExitHelper->cameraZoom : nullptr;
}

}  // namespace

MapEditorMode::MapEditorMode(GameController& controller, MapBuilderScript& editor)
    : controller_(controller), editor_(editor) {}

void MapEditorMode::ShowGame(bool visible) {
  if (controller_.tMap) controller_.tMap->setActive(visible);
  if (controller_.canvas) controller_.canvas->setActive(visible);
}

void MapEditorMode::FrameBoard(int side) {
  // As the game frames its board once the enter move is over.
  if (controller_.tMapCenter) {
    const float centre = static_cast<float>(side) * 0.5f - 0.5f;
    controller_.tMapCenter->setLocalPosition({centre, 3, centre});
  }
  CameraZoomControl* zoom = ZoomOf(controller_);
  if (!zoom) return;
  const auto n = static_cast<float>(side);
  zoom->ZoomMin = n * GameEnterExitHelper::ZOOM_MIN_MULTIPLIER;
  zoom->ZoomMax = n * GameEnterExitHelper::ZOOM_MAX_MULTIPLIER_ENTRANCE;
  // As close as a player may zoom: the camera stands far enough out that
  // the whole board shows in a landscape window.
  zoom->Zoom = n * GameEnterExitHelper::ZOOM_MIN_MULTIPLIER;
  zoom->SetZoom(zoom->Zoom);

  // The pivot moves so the board's centre shows in the middle of the part of
  // the screen no panel covers. Only the scale comes from the projection: the
  // camera's view may still be last frame's.
  const engine::Camera* camera =
      controller_.mainCamera ? controller_.mainCamera->getComponent<engine::Camera>() : nullptr;
  if (!camera || coveredWidth_ <= 0 || !controller_.tMapCenter) return;
  const engine::Vec3 pivot = controller_.tMapCenter->position();
  const engine::Vec3 right = controller_.mainCamera->right();
  const float perUnit =
      camera->worldToScreenPoint(pivot + right).x - camera->worldToScreenPoint(pivot).x;
  if (std::fabs(perUnit) > 1e-3f)
    controller_.tMapCenter->setPosition(pivot -
                                        right * (coveredWidth_ * 0.5f / std::fabs(perUnit)));
}

void MapEditorMode::Edit() {
  if (editing_) return;
  editing_ = true;
  if (controller_.tMapCenter) centre_ = controller_.tMapCenter->localPosition();
  if (CameraZoomControl* zoom = ZoomOf(controller_)) {
    zoom_ = zoom->Zoom;
    zoomMin_ = zoom->ZoomMin;
    zoomMax_ = zoom->ZoomMax;
  }
  if (editor_.platform.empty()) {
    editor_.InitializeArrays(true);
    editor_.GenerateMap(editor_.mapSize);
  }
  ShowGame(false);
  editor_.SetActive(true);
  FrameBoard(static_cast<int>(editor_.platform.size()));
}

void MapEditorMode::Leave() {
  if (!editing_) return;
  editing_ = false;
  editor_.SetActive(false);
  ShowGame(true);
  if (controller_.tMapCenter) controller_.tMapCenter->setLocalPosition(centre_);
  if (CameraZoomControl* zoom = ZoomOf(controller_)) {
    zoom->ZoomMin = zoomMin_;
    zoom->ZoomMax = zoomMax_;
    zoom->Zoom = zoom_;
    zoom->SetZoom(zoom_);
  }
}

bool MapEditorMode::PlayEditedMap() {
  // Only a fresh export may be played, never an older stored map.
  const auto level = editor_.GetLevel();
  const bool exportable = level && !level->mapItemList.empty();
  editor_.Export();
  if (!exportable) return false;
  editor_.LoadGameWithThisMap = true;
  Leave();
  // The rebuild asks the editor for its map and puts the editor away.
  const int index = controller_.playerController
                        ? controller_.playerController->GetCurrentLevelIndex()
                        : PlayerController::GetInstance().GetCurrentLevelIndex();
  controller_.ReloadMap(index);
  return true;
}

}  // namespace tarsel
