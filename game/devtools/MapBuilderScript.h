#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "game/collectibles/MapBuilderResourceBoardHelper.h"
#include "game/level/BiomeTypeEnum.h"
#include "game/level/EntityTypeEnum.h"
#include "game/level/GameLevel.h"
#include "game/level/MapEntity.h"
#include "game/level/PrefabRotations.h"

namespace engine {
class Node;
}

namespace tarsel {

class ResourceIndicator;

// The map editor of developer sessions, on the gameplay scene's
// "_DevMapEditor" object: lays out a board of platforms, places entities cell
// by cell or imports a whole level (file number, level JSON or text grid),
// shows the resource boards of sources, plants and stars, and exports the
// level as JSON to the clipboard and to the file store. With
// LoadGameWithThisMap the gameplay scene plays the exported level instead of
// the profile's (GetLevelFromJson). Its operations are what the inspector
// panel's fields and buttons drive; everything it tells the designer goes
// through the kit log.
class MapBuilderScript : public engine::Component {
 public:
  static constexpr int INDEX_PLATFORM = 0;
  static constexpr int INDEX_ENTITY = 1;
  static constexpr int INDEX_INDICATOR = 2;
  // Indicators the editor makes for itself on first use.
  static constexpr int LIGHT_INDICATOR_COUNT = 5;
  static constexpr int WATER_INDICATOR_COUNT = 10;
  // Height of the platforms' tops in the board's space, where a click lands.
  static constexpr float PLATFORM_TOP = -0.5f;

  // The editor's object with its three containers under `home` (the gameplay
  // controller's parent), made inactive; returns the editor.
  static MapBuilderScript* Install(engine::Node& home);

  // Inspector fields, in order.
  int32_t levelToImport = -1;
  std::string jsonToImport;
  bool AutoExportWhenPlayClicked = false;
  bool HighLightCurrentCell = false;
  bool LoadGameWithThisMap = false;
  bool IncreaseIndexAfterCreate = false;
  bool DecreaseIndexAfterRemove = false;
  int32_t mapSize = 5;
  int32_t moveCount = 5;
  std::string levelName;
  std::string levelShortName;
  std::string levelCreatorName;
  BiomeTypeEnum levelBiome = BiomeTypeEnum::DEFAULT;
  int32_t x = 0;
  int32_t z = 0;
  bool hasIceLayer = false;
  PrefabRotations rotation = PrefabRotations::A0;
  EntityTypeEnum entityType = EntityTypeEnum::LENS;
  int32_t id = 0;
  int32_t fruitCount = 3;
  std::vector<int32_t> plantResourceIds;

  // Placed objects, their entries and the platforms, indexed [x][z]; empty
  // until made.
  std::vector<std::vector<engine::Node*>> gameObjects;
  std::vector<std::vector<std::unique_ptr<MapEntity>>> entities;
  std::vector<std::vector<engine::Node*>> platform;
  engine::Node* EntityHolder = nullptr;
  engine::Node* PlatformHolder = nullptr;
  engine::Node* IndicatorHolder = nullptr;
  engine::Node* goMapEditor = nullptr;
  std::vector<ResourceIndicator*> lightResourceIndicators;
  std::vector<ResourceIndicator*> waterResourceIndicators;

  MapBuilderScript();
  ~MapBuilderScript() override;

  void InitializeArrays(bool force);
  void GenerateMap(int32_t size);
  void ResetPlatform();
  void ResetEntities();
  void BuildObject();
  void Remove();
  void IncreaseIndex();
  void DecreaseIndex();
  void Export();
  // The board as a level; nothing (with a warning) before a board exists.
  std::unique_ptr<GameLevel> GetLevel() const;
  void ImportJson();
  // The stored custom map when LoadGameWithThisMap is set, else nothing.
  std::unique_ptr<GameLevel> GetLevelFromJson();
  void updateUiWithSelectedPosition();
  void SetActive(bool active);

  // The cell of the editor's board a ray meets on the platforms' plane, or
  // nothing when it misses the board.
  std::optional<std::pair<int32_t, int32_t>> CellAt(const engine::Ray& ray) const;
  // Moves the cursor and reads the cell's entry into the fields.
  void SelectCell(int32_t cellX, int32_t cellZ);
  // The entry at a cell, or nullptr.
  const MapEntity* EntryAt(int32_t cellX, int32_t cellZ) const;

 protected:
  void onAttach() override;

 private:
  bool OnBoard(int32_t cellX, int32_t cellZ) const;
  // Places an entry on its cell (the numbered steps of placing); false when
  // the cell is taken or off the board. Imports keep the entry's own
  // resources; otherwise they come from the editor's fields.
  bool PlaceEntry(std::unique_ptr<MapEntity> entry, bool fromImport);
  void MakeIndicators();
  ResourceIndicator* SourceIndicator(const MapEntity& entry) const;
  // The level the import operation chose, or nothing.
  std::unique_ptr<GameLevel> ChooseImport();

  MapBuilderResourceBoardHelper boards_;
};

}  // namespace tarsel
