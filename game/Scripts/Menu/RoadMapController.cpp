#include "game/Scripts/Menu/RoadMapController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/math/Easing.h"
#include "engine/math/Random.h"
#include "engine/render/MaterialParameters.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"

namespace tarsel {
namespace {

engine::Color randomColor() {
  const float r = RoadMapController::GetRandomColor();
  const float g = RoadMapController::GetRandomColor();
  const float b = RoadMapController::GetRandomColor();
  return {r, g, b, 1};
}

}  // namespace

RoadMapController::RoadMapController() = default;
RoadMapController::~RoadMapController() = default;

float RoadMapController::GetRandomColor() {
  return engine::Random::value();
}

void RoadMapController::onStart() {
  if (auto* touch = scene().service<engine::TouchInput>())
    gestureHandle_ = touch->onGesture([this](const engine::FingerList& f) { OnGesture(f); });
  lastYPosition = DEFAULT;
  mainCamera = scene().find(XConst::GO_MAIN_CAMERA);
  auto* resources = scene().service<engine::Resources>();
  engine::Node* planeHolder = scene().find(GO_PLANES);
  if (resources && planeHolder) {
    for (int p = 0; p < PLANE_SIZE; ++p) {
      engine::Node* plane = resources->instantiate(XConst::PREFAB_ROADMAP_PLANE, *planeHolder);
      if (!plane) break;
      plane->setName("Plane" + std::to_string(p));
      planes.push_back(plane);
    }
  }
  if (mainCamera) lastCameraPosition = mainCamera->localPosition();
  engine::Node* map = scene().find("RoadMap");
  tEntities = map ? map->findChild("Entities") : nullptr;
  if (resources && tEntities) {
    for (int c = 0; c < POOL_SIZE; ++c) {
      engine::Node* cube = resources->instantiate(PREFAB_CUBE, *tEntities);
      if (!cube) break;
      cube->setActive(false);
      idlePool.push_back(cube);
    }
  }
  std::string text = mapText;
  if (text.empty() && resources)
    if (auto stored = resources->loadText(RESOURCE_ROADMAP)) text = *stored;
  std::string error;
  mapResponse = RoadMapResponse::Parse(text, &error);
  if (!error.empty()) engine::Log::error(error);
  if (mapResponse.roadMapList.empty()) return;
  const RoadMapItem& start =
      mapResponse.roadMapList[static_cast<size_t>(mapResponse.currentMapIndex)];
  if (mainCamera) {
    lastCameraPosition.y = static_cast<float>(start.y) - 5;
    mainCamera->setLocalPosition(lastCameraPosition);
  }
  lastCameraSwapPosition = lastCameraPosition.y - PLANE_HEIGHT;
  for (int p = 0; p < PLANE_SIZE; ++p)
    RepositionPlane(DIRECTION_DOWN);
  const int first = mapResponse.currentMapIndex > 5 ? mapResponse.currentMapIndex - 5 : 0;
  for (int i = first; i < first + POOL_SIZE; ++i)
    if (!InstantiateRoadMapItem(i, tEntities, true)) break;
  index = mapResponse.currentMapIndex;
}

void RoadMapController::onDestroy() {
  gestureHandle_.remove();
}

bool RoadMapController::InstantiateRoadMapItem(int i, engine::Node* entities, bool /*initial*/) {
  // An entry already on the map is not placed twice: go on to the next.
  for (engine::Node* shown : activePool)
    if (shown->name() == "Cube" + std::to_string(i + 1)) ++i;
  if (i < 0 || i >= static_cast<int>(mapResponse.roadMapList.size()) || idlePool.empty())
    return false;
  engine::Node* cube = idlePool.front();
  idlePool.erase(idlePool.begin());
  if (entities && cube->parent() != entities) cube->setParent(entities, false);
  const std::string number = std::to_string(i + 1);
  cube->setName("Cube" + number);
  if (engine::Node* label = cube->findChild(CUBE_TEXT))
    if (auto* text = label->getComponent<engine::Text>()) text->text = number;
  const RoadMapItem& item = mapResponse.roadMapList[static_cast<size_t>(i)];
  cube->setLocalPosition({static_cast<float>(item.x), static_cast<float>(item.y), 0});
  cube->setActive(true);
  if (!activePool.empty() && cube->localPosition().y < activePool.front()->localPosition().y)
    activePool.insert(activePool.begin(), cube);
  else
    activePool.push_back(cube);
  return true;
}

void RoadMapController::RepositionPlane(int dir) {
  if (planes.empty()) return;
  VantorUtils::Log("currentPlaneIndex = " + std::to_string(currentPlaneIndex));
  currentPlaneIndex += dir;
  if (currentPlaneIndex > PLANE_SIZE - 1) currentPlaneIndex = 0;
  if (currentPlaneIndex < 0) currentPlaneIndex = PLANE_SIZE - 1;
  engine::Node* plane = planes[static_cast<size_t>(currentPlaneIndex) % planes.size()];
  const float height = lastCameraSwapPosition + PLANE_HEIGHT * static_cast<float>(dir);
  const engine::Vec3 p = plane->localPosition();
  plane->setLocalPosition({p.x, height, p.z});
  if (engine::MaterialParameters* material = engine::MaterialParameters::Of(*plane)) {
    material->SetColor("_ColorTop", randomColor());
    material->SetColor("_ColorMid", randomColor());
    material->SetColor("_ColorBot", randomColor());
  }
  lastCameraSwapPosition = height;
}

bool RoadMapController::CreateCube(int dir) {
  (void)dir;
  return InstantiateRoadMapItem(index, tEntities, false);
}

void RoadMapController::MoveToIdle(engine::Node* marker) {
  auto it = std::find(activePool.begin(), activePool.end(), marker);
  if (it == activePool.end()) return;
  activePool.erase(it);
  marker->setActive(false);
  idlePool.push_back(marker);
}

void RoadMapController::onUpdate() {
  if (direction == DIRECTION_NONE || !mainCamera) return;
  const float camera = mainCamera->localPosition().y;
  if ((lastCameraSwapPosition - camera) * static_cast<float>(direction) < PLANE_HALF_HEIGHT)
    RepositionPlane(direction);
  const int last = static_cast<int>(mapResponse.roadMapList.size()) - 1;
  if (index > last || index < 0) {
    index = std::clamp(index, 0, std::max(last, 0));
    return;
  }
  if (activePool.empty()) return;
  // Moving up, the lowest marker falls behind; moving down, the highest.
  engine::Node* behind = direction == DIRECTION_DOWN ? activePool.front() : activePool.back();
  if ((camera - behind->localPosition().y) * static_cast<float>(direction) > PLANE_HALF_HEIGHT) {
    MoveToIdle(behind);
    if (CreateCube(direction)) {
      index += direction;
    } else {
      // Nothing to place: the marker comes back where it was.
      idlePool.pop_back();
      behind->setActive(true);
      if (direction == DIRECTION_DOWN)
        activePool.insert(activePool.begin(), behind);
      else
        activePool.push_back(behind);
    }
  }
}

void RoadMapController::OnGesture(const engine::FingerList& fingers) {
  if (fingers.empty()) return;
  const engine::Finger& finger = *fingers.front();
  if (finger.pressed) {
    state = STATE_DOWN;
    if (auto* tweens = scene().service<engine::TweenManager>()) tweens->kill(this);
    lastYPosition = finger.screenPosition.y;
    return;
  }
  if (finger.released) {
    state = STATE_UP;
    lastYPosition = DEFAULT;
    return;
  }
  if (state != STATE_DOWN) return;
  if (lastYPosition != DEFAULT && finger.screenPosition.y != lastYPosition)
    MoveCamera(finger.screenPosition.y - lastYPosition);
  lastYPosition = finger.screenPosition.y;
}

void RoadMapController::MoveCamera(float diff) {
  if (!mainCamera) return;
  lastCameraPosition.y -= diff / 7;
  const engine::Vec3 now = mainCamera->localPosition();
  direction = now.y > lastCameraPosition.y ? DIRECTION_UP : DIRECTION_DOWN;
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    mainCamera->setLocalPosition({now.x, lastCameraPosition.y, now.z});
    return;
  }
  tweens->kill(this);
  engine::Node* camera = mainCamera;
  tweens
      ->value(this, now.y, lastCameraPosition.y, 2.0f,
              [camera](float y) {
                const engine::Vec3 p = camera->localPosition();
                camera->setLocalPosition({p.x, y, p.z});
              })
      .setEase(engine::Ease::OutCubic)
      .linkTo(*camera);
}

}  // namespace tarsel
