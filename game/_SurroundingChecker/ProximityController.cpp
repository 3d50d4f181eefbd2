/*
 * Turns one sphere overlap around a node into a list of free and taken directions. A query clears
 * the last finds, classifies each collider's flattened offset against the node's own axes, and
 * files its layer and node id under the matching index. With the cross check on, a second pass
 * closes diagonals beside taken sides. The availability and id getters read this stored state, so
 * they describe the last query, and the returned reference is overwritten by the next one.
 */
#include "game/_SurroundingChecker/ProximityController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {
namespace {

using engine::Vec3;

constexpr uint32_t bit(int layer) {
  return 1u << layer;
}

// Between unit vectors, a distance of 0.07 is an angle of about 4 degrees.
bool near(Vec3 a, Vec3 b) {
  return Vec3::distance(a, b) < ProximityController::DISTANCE_THRESHOLD;
}

float sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

ProximityController::LayerMask ProximityController::DefaultLayerMask() {
  uint32_t mask = 0;
  // Bits 12 to 19 give 0xFF000; adding 22, 23 and 24 makes 0x1CFF000.
  for (int layer = 12; layer <= 19; ++layer)
    mask |= bit(layer);
  mask |= bit(22) | bit(23) | bit(24);
  return {mask};
}

ProximityController::ProximityController(bool crossCheck)
    : layermask(DefaultLayerMask()),
      allAvailableDirections{Vec3{-1, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 0, 1}},
      allAvailableCrossDirections{Vec3{-1, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1},  Vec3{0, 0, 1},
                                  Vec3{-1, 0, 1}, Vec3{1, 0, 1}, Vec3{-1, 0, -1}, Vec3{1, 0, -1}},
      isCrossCheckActive(crossCheck) {
  // All eight lists exist even without the cross check, so the id getters can check an index
  // against eight in either mode; 4 to 7 then simply stay empty.
  collisionLayers.resize(ARRAY_SIZE_CROSS_CHECK);
  collisionInstanceIds.resize(ARRAY_SIZE_CROSS_CHECK);
}

const std::vector<Vec3>& ProximityController::GetAvailableDirections(engine::Node* transform,
                                                                     float size) {
  proximitySize = size;
  return GetAvailableDirections(transform);
}

const std::vector<Vec3>& ProximityController::GetAvailableDirections(engine::Node* transform,
                                                                     LayerMask mask) {
  customMask = mask;
  GetAvailableDirections(transform);
  // Reset so the next plain query uses layermask again. An empty mask passed in also falls back to
  // layermask, because zero means "not set".
  customMask = {};
  return availableDirections;
}

const std::vector<Vec3>& ProximityController::GetAvailableDirections(engine::Node* transform) {
  // Cleared before the physics check, so a query that fails leaves no ids from an earlier one.
  for (auto& list : collisionLayers)
    list.clear();
  for (auto& list : collisionInstanceIds)
    list.clear();
  auto* physics = transform ? transform->scene().service<engine::PhysicsWorld>() : nullptr;
  if (!physics) {
    // One flag covers both messages, so a controller logs only the first of these failures.
    if (!warnedNoPhysics_) {
      warnedNoPhysics_ = true;
      VantorUtils::LogError(transform ? "ProximityController: the scene has no physics world, so "
                                        "every neighbouring cell counts as taken"
                                      : "ProximityController: asked about no object");
    }
    AnswerAllTaken();
    return availableDirections;
  }

  const Vec3 p = transform->position();
  const Vec3 ground{p.x, 0, p.z};
  const uint32_t mask = customMask.value != 0 ? customMask.value : layermask.value;
  physics->overlapSphere(ground, proximitySize, found_, mask);

  directions.assign(DirectionCount(), Vec3{});
  const Vec3 right = transform->right();
  const Vec3 forward = transform->forward();
  // Classify and the corner pass read these two members, so they must be set before the loop.
  tempTransformLeft = -right;
  tempTransformBack = -forward;
  for (engine::Collider* collider : found_) {
    const Vec3 c = collider->bounds().center();
    const Vec3 other{c.x, 0, c.z};
    // This also keeps a zero offset from reaching normalized() below.
    if (Vec3::distance(ground, other) < INTERNAL_COLLIDER_DISTANCE) continue;
    Vec3 stored;
    const int index = Classify((other - ground).normalized(), right, forward, stored);
    if (index < 0) continue;
    // With several finds on one side the last direction wins, while the layer and id lists keep
    // each of them.
    directions[index] = stored;
    engine::Node* owner = collider->node();
    collisionLayers[index].push_back(owner->layer());
    collisionInstanceIds[index].push_back(owner->instanceId());
  }
  // Copied before the corner pass, so directions holds only real finds while availableDirections
  // may gain closed corners.
  availableDirections = directions;
  if (isCrossCheckActive) MarkDiagonalsBesideTakenSides(right, forward);
  return availableDirections;
}

// Tries the four sides first, then the diagonals by sign. With right (1,0,0) and forward (0,0,1),
// d = (0.6,0,0.8) is about 0.63 from forward, so no side matches; its signs (1,0,1) equal right +
// forward, which gives INDEX_RIGHT_FORWARD. The signs follow world x and z, so diagonals match
// only while the node's axes lie close to those.
int ProximityController::Classify(Vec3 d, Vec3 right, Vec3 forward, Vec3& stored) {
  stored = d;
  if (near(d, tempTransformLeft)) return INDEX_LEFT;
  if (near(d, right)) return INDEX_RIGHT;
  if (near(d, tempTransformBack)) return INDEX_BACK;
  if (near(d, forward)) return INDEX_FORWARD;
  if (!isCrossCheckActive) return -1;
  // Diagonals are told apart by the signs alone, so a neighbour a little off
  // the exact diagonal still counts.
  const Vec3 s{sign(d.x), d.y, sign(d.z)};
  stored = s;
  if (near(s, tempTransformLeft + forward)) return INDEX_LEFT_FORWARD;
  if (near(s, right + forward)) return INDEX_RIGHT_FORWARD;
  if (near(s, -(forward + right))) return INDEX_LEFT_BACKWARD;
  if (near(s, right + tempTransformBack)) return INDEX_RIGHT_BACKWARD;
  return -1;
}

// Reads the sides through availableDirections, so it must run after that list is filled.
void ProximityController::MarkDiagonalsBesideTakenSides(Vec3 right, Vec3 forward) {
  tempIsLeftAvailable = IsLeftAvailable();
  tempIsRightAvailable = IsRightAvailable();
  tempIsBackAvailable = IsBackAvailable();
  tempIsForwardAvailable = IsForwardAvailable();
  // Nothing can slip past a corner: a diagonal is free only when both
  // straight directions beside it are free too.
  struct Corner {
    int index;
    bool sideA, sideB;
    Vec3 taken;
  };
  const Corner corners[] = {
      {INDEX_LEFT_FORWARD, tempIsLeftAvailable, tempIsForwardAvailable,
       tempTransformLeft + forward},
      {INDEX_RIGHT_FORWARD, tempIsRightAvailable, tempIsForwardAvailable, right + forward},
      {INDEX_LEFT_BACKWARD, tempIsLeftAvailable, tempIsBackAvailable,
       tempTransformLeft + tempTransformBack},
      {INDEX_RIGHT_BACKWARD, tempIsRightAvailable, tempIsBackAvailable, right + tempTransformBack},
  };
  for (const Corner& corner : corners) {
    // A diagonal with a find of its own keeps that direction. If only the left side is taken,
    // entries 4 and 6 are filled here. Such a corner reads as taken yet has no recorded ids.
    if (IsDirectionAvailable(corner.index) && (!corner.sideA || !corner.sideB))
      availableDirections[corner.index] = corner.taken;
  }
}

void ProximityController::AnswerAllTaken() {
  availableDirections.clear();
  // The first four cross directions are the four sides, so one table serves both sizes. These are
  // world directions, not the node's, but any non-zero entry reads as taken.
  for (int i = 0; i < DirectionCount(); ++i)
    availableDirections.push_back(allAvailableCrossDirections[i]);
}

bool ProximityController::IsDirectionAvailable(int index) const {
  if (index < 0 || index >= static_cast<int>(availableDirections.size())) return false;
  // Free entries are zero vectors, while taken ones have a length of about 1 or 1.41, far above
  // the threshold.
  return availableDirections[index].length() < DISTANCE_THRESHOLD;
}

int32_t ProximityController::GetCollidedInstanceId(int directionIndex, int layer) const {
  if (directionIndex < 0 || directionIndex >= ARRAY_SIZE_CROSS_CHECK) return NO_COLLISION;
  const auto& layers = collisionLayers[directionIndex];
  for (size_t i = 0; i < layers.size(); ++i) {
    // Layers and ids are pushed together, so the same position names the same object.
    if (layers[i] == layer) return collisionInstanceIds[directionIndex][i];
  }
  return NO_COLLISION;
}

std::vector<int32_t> ProximityController::GetCollidedInstanceIdList(int directionIndex,
                                                                    int layer) const {
  std::vector<int32_t> out;
  if (directionIndex < 0 || directionIndex >= ARRAY_SIZE_CROSS_CHECK) return out;
  const auto& layers = collisionLayers[directionIndex];
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == layer) out.push_back(collisionInstanceIds[directionIndex][i]);
  }
  return out;
}

bool ProximityController::IsOverlapping(Vec3 pos, Vec3 target) {
  return near(pos, target);
}

}  // namespace tarsel
