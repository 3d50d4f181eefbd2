#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class LineRenderer;
class Node;
}  // namespace engine

namespace tarsel {

// A predicted light path: one polyline traced every frame by ray casts from
// the object along its forward axis, bent at mirrors and ended on the first
// obstacle that absorbs light. A vertex that moves more than
// MIN_DISTANCE_THRESHOLD travels there from its predecessor over
// animationDuration; while one does, the path is not traced again. An
// obstacle with a LightReceiver is told when a path comes to end on it.
// Independent of the puzzle's beams: nothing in the level depends on it.
class LightReflector : public engine::Behaviour {
 public:
  // One vertex's trip from its predecessor to its new place.
  struct LineNode {
    engine::Vec3 StartPosition;
    engine::Vec3 EndPosition;
    // Unit vector from start to end.
    engine::Vec3 Direction;
    // Length of the leg, world units.
    float Distance = 0;
    // Progress: the vertex is at min(Counter, 1) of the way; the node runs
    // until Counter reaches Distance.
    float Counter = 0;
    int32_t index = 0;
    bool IsActive = false;
  };

  // World units a vertex may move and still be left where it is.
  static constexpr float MIN_DISTANCE_THRESHOLD = 0.75f;
  static constexpr float LINE_WIDTH = 0.3f;

  // Fields, in the order the rest of the game knows them. The four set on
  // the scene object have the defaults below.
  uint32_t layersToBeCollided = 0;  // set in the constructor: what beams stop on
  int32_t maxReflectionCount = 6;   // legs of the path
  float maxStepDistance = 10.0f;    // length of each ray
  std::vector<engine::Vec3> pos;
  engine::LineRenderer* lineRenderer = nullptr;
  std::string lastLog;
  // -1 while the path is open, else the number of vertices of the path that
  // ends on an absorbing obstacle.
  int32_t blockedIndex = -1;
  std::deque<LineNode> animateQueue;
  LineNode current;
  float animationDuration = 0.15f;  // seconds
  engine::Node* lastHit = nullptr;

  LightReflector();

  // A preview path in `color` from `emitter` (a light source's turning part)
  // along its heading: what the map editor shows for each source it places.
  static LightReflector* AttachPreview(engine::Node& emitter, engine::Color color);

  void DrawPredictedReflectionPattern(engine::Vec3 position, engine::Vec3 direction,
                                      int32_t reflectionsRemaining);
  void UpdateNodePosition(int32_t index, engine::Vec3 position, bool animate);
  void SetLineRendererPosition(int32_t index, engine::Vec3 position, bool animate);
  void ResetBlockedIndex(int32_t index);
  // Logs `text` unless it equals the last message.
  void StingyLog(const std::string& text);

  // The points the line draws now (world space).
  const std::vector<engine::Vec3>& LinePoints() const { return linePoints_; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void SetLineCount(size_t count);
  void SetLinePoint(size_t index, engine::Vec3 p);
  // The obstacle that ended the path last, or null once it is gone.
  engine::Node* LastHit() const;

  std::vector<engine::Vec3> linePoints_;
  int lastHitId_ = 0;
  // Where the path ended in the trace before this one (-1: open).
  int32_t previousBlockedIndex_ = -1;
};

}  // namespace tarsel
