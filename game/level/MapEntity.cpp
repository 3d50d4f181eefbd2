/*
 * Answers questions about a board entry from its entityType alone: which template to build and
 * which rules apply. The groups overlap, so GAP_STAR counts both as a gap and as a star. Changes
 * to hasIceLayer or to the resources during play leave these answers as they were.
 */
#include "game/level/MapEntity.h"

#include "game/kit/XConst.h"

namespace tarsel {

using Type = EntityTypeEnum;

std::unique_ptr<MapEntity> MapEntity::CreateInstance(EntityTypeEnum entityType) {
  auto entity = std::make_unique<MapEntity>();
  entity->entityType = entityType;
  return entity;
}

std::string MapEntity::GetEntityTypePath(std::string_view biomePath) const {
  // The two parts are joined as they stand, with no separator added between them.
  auto inBiome = [&](std::string_view name) {
    std::string path(biomePath);
    path += name;
    return path;
  };
  switch (entityType) {
    case Type::NONE:
      return std::string(XConst::PREFAB_ENTITY_NONE);
    case Type::GAP:
      return std::string(XConst::PREFAB_WALLS);
    // A star over a gap yields just the star here; WorldGenerator::generateMap lays the wall block
    // beneath it after testing HasGap.
    case Type::GAP_STAR:
    case Type::STAR:
      return std::string(XConst::PREFAB_ENTITY_STAR);
    case Type::PLANT:
      return inBiome(XConst::PREFAB_ENTITY_PLANT);
    case Type::LENS:
      return inBiome(XConst::PREFAB_ENTITY_LENS);
    case Type::MIRROR:
      return inBiome(XConst::PREFAB_ENTITY_MIRROR);
    case Type::PRISM:
      return inBiome(XConst::PREFAB_ENTITY_PRISM);
    case Type::OBSIDIAN_HALF:
      return inBiome(XConst::PREFAB_ENTITY_OBSIDIAN_HALF);
    case Type::OBSIDIAN:
      return inBiome(XConst::PREFAB_ENTITY_OBSIDIAN);
    case Type::STONE:
      return inBiome(XConst::PREFAB_ENTITY_STONE);
    case Type::WOOD:
      return inBiome(XConst::PREFAB_ENTITY_WOOD);
    case Type::WATER_SOURCE:
    case Type::WATER_PUDDLE:
    case Type::WATER_FALL:
      return std::string(XConst::PREFAB_ENTITY_WATER);
    case Type::ICE:
      return std::string(XConst::PREFAB_LAYER_ICE);
    case Type::FIRE:
      return std::string(XConst::PREFAB_LAYER_FIRE);
  }
  // Reached by a value that matches no case, so an unlisted type still gives a path.
  return std::string(XConst::PREFAB_ENTITY_UNKNOWN);
}

bool MapEntity::HasGap() const {
  return entityType == Type::GAP || entityType == Type::GAP_STAR;
}

bool MapEntity::IsStar() const {
  return entityType == Type::STAR || entityType == Type::GAP_STAR;
}

bool MapEntity::IsWater() const {
  return entityType == Type::WATER_SOURCE || entityType == Type::WATER_PUDDLE ||
         entityType == Type::WATER_FALL;
}

bool MapEntity::HasRequirementList() const {
  // Tells whether the type can carry requirements, not whether it has some: a plant with an empty
  // requirementList still gives true.
  return entityType == Type::PLANT || entityType == Type::STAR || entityType == Type::GAP_STAR;
}

bool MapEntity::CanBeMoved() const {
  // Ice is the one type that a push can displace but the player cannot select; stone and wood
  // satisfy both tests.
  return CanBeMovedByPlayer() || entityType == Type::ICE;
}

bool MapEntity::CanBeMovedByPlayer() const {
  return entityType == Type::STONE || entityType == Type::WOOD;
}

bool MapEntity::CanBeRotated() const {
  return entityType == Type::LENS || entityType == Type::MIRROR;
}

MapEntity& MapEntity::SetHasIceLayer(bool flag) {
  hasIceLayer = flag;
  return *this;
}

}  // namespace tarsel
