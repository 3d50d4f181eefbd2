/*
 * Creates boards for entities placed in the map editor, outside a running level. Each call makes a
 * fresh play state, fills its indicator table, hands it to the new board and then stores it here,
 * so the helper has to outlive its boards.
 */
#include "game/collectibles/MapBuilderResourceBoardHelper.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/level/MapEntity.h"

namespace tarsel {

// Defined here, where GameSharedData is a complete type, because the vector of unique_ptr needs
// that to destroy its elements.
MapBuilderResourceBoardHelper::MapBuilderResourceBoardHelper() = default;
MapBuilderResourceBoardHelper::~MapBuilderResourceBoardHelper() = default;

ResourceBoardController* MapBuilderResourceBoardHelper::AddResourceBoard(
    const MapEntity* mapEntity, engine::Node* entityTransform,
    const std::vector<ResourceIndicator*>& lightResourceIndicators,
    const std::vector<ResourceIndicator*>& waterResourceIndicators) {
  if (!mapEntity || !entityTransform) return nullptr;
  const bool hasResource = mapEntity->resource.has_value();
  if (!hasResource && mapEntity->requirementList.empty()) return nullptr;
  const bool collects = mapEntity->IsEntityType(EntityTypeEnum::GAP_STAR) ||
                        mapEntity->IsEntityType(EntityTypeEnum::STAR) ||
                        mapEntity->IsEntityType(EntityTypeEnum::PLANT);
  // Requirements alone earn a board only for stars, gap stars and plants; an entity with its own
  // resource gets one whatever its type.
  if (!hasResource && !collects) return nullptr;

  std::unique_ptr<GameSharedData> state = GameSharedData::GetMapBuilderSharedData();
  for (size_t i = 0; i < lightResourceIndicators.size(); ++i)
    state->mapResourceInfos[static_cast<int>(i)] = lightResourceIndicators[i];
  // Water ids start at 10, so the light list has room for ten entries, ids 0 to 9, before the two
  // ranges meet.
  for (size_t i = 0; i < waterResourceIndicators.size(); ++i)
    state->mapResourceInfos[10 + static_cast<int>(i)] = waterResourceIndicators[i];

  ResourceBoardController* board = ResourceBoardController::Create(entityTransform);
  if (!board) return nullptr;
  engine::Node& boardNode = *board->node();
  boardNode.setPosition(entityTransform->position() + engine::Vec3::up());
  if (hasResource) {
    // A source model may be scaled in height; its board must not be.
    const float entityHeight = entityTransform->localScale().y;
    if (std::fabs(entityHeight) > 1e-6f) {
      // Dividing cancels the entity's height: at height 2 a board scale of 1 becomes 0.5. A height
      // near zero is left alone to avoid the division.
      engine::Vec3 s = boardNode.localScale();
      s.y /= entityHeight;
      boardNode.setLocalScale(s);
    }
    board->Initialize(state.get(), 1);
    board->AddResource(*mapEntity->resource, true);
  } else {
    board->Initialize(state.get(), static_cast<int>(mapEntity->requirementList.size()));
    for (const MapEntityResource& requirement : mapEntity->requirementList)
      board->AddResource(requirement, false);
  }
  // The board was given the raw pointer; moving the unique_ptr leaves the state at the same
  // address.
  editorStates_.push_back(std::move(state));
  return board;
}

}  // namespace tarsel
