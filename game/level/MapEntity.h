#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/EntityTypeEnum.h"
#include "game/level/MapEntityResource.h"
#include "game/level/PrefabRotations.h"

namespace tarsel {

// One board entry as the level file gives it. The game changes hasIceLayer
// and the resources' indicators in place while playing; the heading fields
// keep the start-of-level values.
class MapEntity {
 public:
  EntityTypeEnum entityType = EntityTypeEnum::NONE;
  // Heading at level start; a reset mirror or light source returns to it.
  PrefabRotations currentRotation = PrefabRotations::A0;
  bool hasIceLayer = false;
  // Plants only: fruit yielded when complete.
  int32_t fruitCount = 0;
  // Carried through files, never read: every plant yields fruit of kind 0.
  int32_t fruitType = 0;
  // What a light or water source emits; empty for every other type.
  std::optional<MapEntityResource> resource;
  // What must reach a plant or star. A file's null and [] both read as
  // empty. Not resized after loading, so element addresses hold for the level.
  std::vector<MapEntityResource> requirementList;
  // Cell column and row, 0..mapSize-1.
  int32_t x = 0;
  int32_t z = 0;
  bool isAlienEasterEgg = false;

  static std::unique_ptr<MapEntity> CreateInstance(EntityTypeEnum entityType);

  // Resource path of the template built for this entry; `biomePath` is the
  // level's biome folder (GameLevel::GetBiomePath).
  std::string GetEntityTypePath(std::string_view biomePath) const;

  bool IsEntityType(EntityTypeEnum type) const { return entityType == type; }
  bool HasGap() const;
  bool IsStar() const;
  bool IsWater() const;
  bool HasRequirementList() const;
  // Anything a push can displace (ice included).
  bool CanBeMoved() const;
  // What the player may select and push.
  bool CanBeMovedByPlayer() const;
  // Light sources and mirrors; prisms do not turn.
  bool CanBeRotated() const;
  // Degrees about the vertical axis.
  float GetRotationAngle() const { return static_cast<float>(currentRotation) * 45.0f; }
  MapEntity& SetHasIceLayer(bool flag);

  bool operator==(const MapEntity&) const = default;
};

}  // namespace tarsel
