#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace tarsel {

// Which neighbouring cells of an object are taken, and by what: one sphere
// overlap around the object's cell, sorted into the four straight directions
// of the object's own axes and, on request, the four diagonals. Per
// direction it keeps the layers and node ids of what it found, so water can
// ask whether there is water to its left, and which one.
//
// A listener only so behaviours can hold it like their other parts; it uses
// none of the frame calls.
class ProximityController : public FrameListener {
 public:
  // A physics layer mask (bit i: layer i), typed so it never passes for a radius.
  struct LayerMask {
    uint32_t value = 0;
  };

  static constexpr int32_t NO_COLLISION = -1;
  static constexpr int ARRAY_SIZE_SIMPLE_CHECK = 4;
  static constexpr int ARRAY_SIZE_CROSS_CHECK = 8;
  // Board units: anything centred closer than this (on the ground plane)
  // stands in the asking object's own cell, such as its own collider or its
  // ice layer, and is skipped.
  static constexpr float INTERNAL_COLLIDER_DISTANCE = 0.48f;
  // Two vectors closer than this are the same direction.
  static constexpr double DISTANCE_THRESHOLD = 0.07;

  static constexpr int INDEX_LEFT = 0;
  static constexpr int INDEX_RIGHT = 1;
  static constexpr int INDEX_BACK = 2;
  static constexpr int INDEX_FORWARD = 3;
  static constexpr int INDEX_LEFT_FORWARD = 4;
  static constexpr int INDEX_RIGHT_FORWARD = 5;
  static constexpr int INDEX_LEFT_BACKWARD = 6;
  static constexpr int INDEX_RIGHT_BACKWARD = 7;

  // What blocks by default: plant, obsidian, stone, wood, ice, fire, mirror,
  // absorber (12-19), prism (22), wall (23) and fruit (24). Water, platforms,
  // beams and selection handles never do.
  static LayerMask DefaultLayerMask();

  explicit ProximityController(bool isCrossCheckActive);

  // The query around `transform`: one entry per direction index, the zero
  // vector where the direction is free, else the direction something was
  // found in. A missing node or a scene without physics answers "all taken",
  // so nothing is offered that cannot be checked.
  const std::vector<engine::Vec3>& GetAvailableDirections(engine::Node* transform);
  // Sets the radius (board units) for this and every later query.
  const std::vector<engine::Vec3>& GetAvailableDirections(engine::Node* transform,
                                                          float proximitySize);
  // Uses `layerMask` instead of the default mask for this one query.
  const std::vector<engine::Vec3>& GetAvailableDirections(engine::Node* transform,
                                                          LayerMask layerMask);

  // On the last query; false for an index it did not cover.
  bool IsLeftAvailable() const { return IsDirectionAvailable(INDEX_LEFT); }
  bool IsRightAvailable() const { return IsDirectionAvailable(INDEX_RIGHT); }
  bool IsBackAvailable() const { return IsDirectionAvailable(INDEX_BACK); }
  bool IsForwardAvailable() const { return IsDirectionAvailable(INDEX_FORWARD); }
  bool IsLeftForwardAvailable() const { return IsDirectionAvailable(INDEX_LEFT_FORWARD); }
  bool IsRightForwardAvailable() const { return IsDirectionAvailable(INDEX_RIGHT_FORWARD); }
  bool IsLeftBackAvailable() const { return IsDirectionAvailable(INDEX_LEFT_BACKWARD); }
  bool IsRightBackwardAvailable() const { return IsDirectionAvailable(INDEX_RIGHT_BACKWARD); }
  bool IsDirectionAvailable(int index) const;

  // The node id of the first object on `layer` found in that direction by
  // the last query, or NO_COLLISION.
  int32_t GetCollidedInstanceId(int directionIndex, int layer) const;
  // All of them, in the order they were found.
  std::vector<int32_t> GetCollidedInstanceIdList(int directionIndex, int layer) const;
  // The two are the same direction (closer than DISTANCE_THRESHOLD).
  static bool IsOverlapping(engine::Vec3 pos, engine::Vec3 target);

  // Fields, in the order the rest of the game knows them.
  LayerMask layermask;
  std::array<engine::Vec3, ARRAY_SIZE_SIMPLE_CHECK> allAvailableDirections;
  std::array<engine::Vec3, ARRAY_SIZE_CROSS_CHECK> allAvailableCrossDirections;
  // Replaces layermask for one query when not empty.
  LayerMask customMask;
  std::vector<engine::Vec3> availableDirections;
  // Per direction: the layers and node ids of what was found there, in step.
  std::vector<std::vector<int32_t>> collisionLayers;
  std::vector<std::vector<int32_t>> collisionInstanceIds;
  std::vector<engine::Vec3> directions;
  bool isCrossCheckActive = false;
  // Radius of the overlap, board units.
  float proximitySize = 1.0f;
  bool tempIsLeftAvailable = false;
  bool tempIsRightAvailable = false;
  bool tempIsBackAvailable = false;
  bool tempIsForwardAvailable = false;
  engine::Vec3 tempTransformLeft;
  engine::Vec3 tempTransformBack;

 private:
  int DirectionCount() const {
    return isCrossCheckActive ? ARRAY_SIZE_CROSS_CHECK : ARRAY_SIZE_SIMPLE_CHECK;
  }
  // The direction index of a flattened unit vector `d`, or -1 to skip it.
  int Classify(engine::Vec3 d, engine::Vec3 right, engine::Vec3 forward, engine::Vec3& stored);
  void MarkDiagonalsBesideTakenSides(engine::Vec3 right, engine::Vec3 forward);
  void AnswerAllTaken();

  std::vector<engine::Collider*> found_;
  bool warnedNoPhysics_ = false;
};

}  // namespace tarsel
