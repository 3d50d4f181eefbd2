#pragma once

#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;
class MapEntity;
class ResourceBoardController;
class ResourceIndicator;

// Boards for the map editor: a source's board with its own kind, or a
// plant's or star's board with its requirements, for an entity just placed.
// Each board gets an editor play state of its own holding the given
// indicators; this helper keeps those states alive for its boards.
class MapBuilderResourceBoardHelper {
 public:
  MapBuilderResourceBoardHelper();
  ~MapBuilderResourceBoardHelper();
  MapBuilderResourceBoardHelper(const MapBuilderResourceBoardHelper&) = delete;
  MapBuilderResourceBoardHelper& operator=(const MapBuilderResourceBoardHelper&) = delete;

  // The light indicators go under ids 0, 1, ..., the water ones under 10,
  // 11, ..., in list order. Returns the board, or nullptr when the entity
  // needs none (no resource and no requirements) or the template is missing.
  ResourceBoardController* AddResourceBoard(
      const MapEntity* mapEntity, engine::Node* entityTransform,
      const std::vector<ResourceIndicator*>& lightResourceIndicators,
      const std::vector<ResourceIndicator*>& waterResourceIndicators);

 private:
  std::vector<std::unique_ptr<GameSharedData>> editorStates_;
};

}  // namespace tarsel
