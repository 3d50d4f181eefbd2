#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/Scripts/Menu/RoadMapResponse.h"

namespace engine {
class Node;
}

namespace tarsel {

// A road map that never holds more than ten markers and six background
// planes, however long its list: as the camera climbs, the marker that fell
// furthest behind is taken back and placed at the next entry ahead, and the
// plane furthest behind moves ahead with new colours. It reads its entries
// from the text resource "roadmap" and scrolls with a finger drag.
//
// The menu scene shows the hundred levels with LevelItemScript markers
// instead (their locks and stars need a marker per level); this one is for
// maps longer than a scene should hold.
class RoadMapController : public engine::Behaviour {
 public:
  static constexpr int DIRECTION_UP = -1;
  static constexpr int DIRECTION_DOWN = 1;
  static constexpr int DIRECTION_NONE = 0;
  static constexpr int STATE_IDLE = 0;
  static constexpr int STATE_DOWN = 1;
  static constexpr int STATE_UP = 2;
  static constexpr float DEFAULT = -1.0f;
  static constexpr float PLANE_HEIGHT = 10;
  static constexpr int PLANE_HALF_HEIGHT = 20;
  static constexpr int PLANE_SIZE = 6;
  static constexpr int POOL_SIZE = 10;
  static constexpr std::string_view GO_PLANES = "Planes";
  static constexpr std::string_view PREFAB_CUBE = "_TarselContent/Prefabs/MapTestCube";
  static constexpr std::string_view CUBE_TEXT = "CubeText";
  static constexpr std::string_view RESOURCE_ROADMAP = "roadmap";

  RoadMapController();
  ~RoadMapController() override;

  void OnGesture(const engine::FingerList& fingers);
  // A drag of `diff` pixels: the camera's target height moves by diff ÷ 7.
  void MoveCamera(float diff);
  void OnSwipeUp(float diff) { MoveCamera(diff); }
  void OnSwipeDown(float diff) { MoveCamera(diff); }
  void RepositionPlane(int direction);
  // Places entry `i` (or the next one not shown yet); false past the list's end.
  bool InstantiateRoadMapItem(int i, engine::Node* entities, bool initialProcess);
  bool CreateCube(int direction);
  void MoveToIdle(engine::Node* marker);
  static float GetRandomColor();
  void OnMovementFinished() {}

  // The map's text in place of the resource (tests, tools); set before start.
  std::string mapText;

  int direction = DIRECTION_NONE;
  int state = STATE_IDLE;
  float lastYPosition = DEFAULT;
  engine::Node* mainCamera = nullptr;
  engine::Vec3 lastCameraPosition;
  std::vector<engine::Node*> planes;
  float lastCameraSwapPosition = 0;
  int index = 0;
  RoadMapResponse mapResponse;
  engine::Node* tEntities = nullptr;
  std::vector<engine::Node*> idlePool;
  std::vector<engine::Node*> activePool;
  int currentPlaneIndex = 0;

  void onStart() override;
  void onUpdate() override;

 protected:
  void onDestroy() override;

 private:
  engine::ListenerHandle gestureHandle_;
};

}  // namespace tarsel
