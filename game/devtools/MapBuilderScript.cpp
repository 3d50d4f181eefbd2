#include "game/devtools/MapBuilderScript.h"

#include <cmath>
#include <utility>

#include "engine/math/Quat.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/devtools/LevelGrid.h"
#include "game/devtools/MapBuilderDorrickParser.h"
#include "game/kit/FileController.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/level/PrefabHelper.h"
#include "game/light/LightReflector.h"

namespace tarsel {
namespace {

template <class T>
std::vector<std::vector<T>> Grid(int32_t size) {
  std::vector<std::vector<T>> grid(static_cast<size_t>(std::max(size, 0)));
  for (auto& column : grid)
    column.resize(grid.size());
  return grid;
}

std::string Cell(int32_t x, int32_t z) {
  return std::to_string(x) + "," + std::to_string(z);
}

// The stored custom map's text, or nothing.
std::optional<std::string> StoredCustomMap() {
  return FileController::Read<std::string>(XConst::KEY_CUSTOM_MAP);
}

std::unique_ptr<GameLevel> ReadLevelFromFile(std::string_view key) {
  const auto text = FileController::Read<std::string>(key);
  if (!text) return nullptr;
  std::string error;
  auto level = GameLevelJson::Parse(*text, key, &error);
  if (!level) VantorUtils::LogError("The stored custom map does not read: " + error);
  return level;
}

}  // namespace

MapBuilderScript::MapBuilderScript() = default;
MapBuilderScript::~MapBuilderScript() = default;

MapBuilderScript* MapBuilderScript::Install(engine::Node& home) {
  engine::Node* root = home.createChild("_DevMapEditor");
  root->createChild("platforms");
  root->createChild("entities");
  root->createChild("indicators");
  root->setActive(false);
  return root->addComponent<MapBuilderScript>();
}

void MapBuilderScript::onAttach() {
  goMapEditor = node();
  auto child = [this](int index) {
    return goMapEditor->childCount() > static_cast<size_t>(index)
               ? goMapEditor->child(static_cast<size_t>(index))
               : nullptr;
  };
  PlatformHolder = child(INDEX_PLATFORM);
  EntityHolder = child(INDEX_ENTITY);
  IndicatorHolder = child(INDEX_INDICATOR);
  if (!PlatformHolder || !EntityHolder || !IndicatorHolder)
    VantorUtils::LogError("MapBuilderScript: \"" + goMapEditor->name() +
                          "\" needs its platform, entity and indicator containers as children");
}

bool MapBuilderScript::OnBoard(int32_t cellX, int32_t cellZ) const {
  const auto n = static_cast<int32_t>(entities.size());
  return cellX >= 0 && cellZ >= 0 && cellX < n && cellZ < n;
}

void MapBuilderScript::InitializeArrays(bool force) {
  if (!force && !entities.empty()) return;
  gameObjects = Grid<engine::Node*>(mapSize);
  entities = Grid<std::unique_ptr<MapEntity>>(mapSize);
  platform = Grid<engine::Node*>(mapSize);
  plantResourceIds.clear();
}

void MapBuilderScript::GenerateMap(int32_t size) {
  ResetPlatform();
  if (!PlatformHolder) return;
  const std::string path = XConst::PREFAB_BIOME_DEFAULT + std::string(XConst::PREFAB_PLATFORM);
  platform = Grid<engine::Node*>(size);
  for (int32_t i = 0; i < size; ++i) {
    for (int32_t j = 0; j < size; ++j) {
      engine::Node* cell = PrefabHelper::generatePrefab(path, PlatformHolder);
      if (!cell) continue;
      cell->setLocalPosition({static_cast<float>(i), 0, static_cast<float>(j)});
      cell->setName("p" + std::to_string(i) + std::to_string(j));
      platform[static_cast<size_t>(i)][static_cast<size_t>(j)] = cell;
    }
  }
}

void MapBuilderScript::ResetPlatform() {
  VantorUtils::removeAllChildren(PlatformHolder);
  platform = Grid<engine::Node*>(mapSize);
}

void MapBuilderScript::ResetEntities() {
  // The icons first, wherever they are: source boards took theirs out of the
  // indicator container, and an icon's indicator lives on the icon itself.
  for (auto* list : {&lightResourceIndicators, &waterResourceIndicators}) {
    for (ResourceIndicator* indicator : *list)
      if (indicator && indicator->node()) scene().destroyImmediate(indicator->node());
    list->clear();
  }
  VantorUtils::removeAllChildren(EntityHolder);
  VantorUtils::removeAllChildren(IndicatorHolder);
  gameObjects = Grid<engine::Node*>(mapSize);
  entities = Grid<std::unique_ptr<MapEntity>>(mapSize);
}

void MapBuilderScript::MakeIndicators() {
  if (lightResourceIndicators.empty())
    lightResourceIndicators = ResourceIndicator::GetRandomIndicators(
        XConst::PREFAB_RESOURCE_INDICATOR_LIGHT, LIGHT_INDICATOR_COUNT, IndicatorHolder);
  if (waterResourceIndicators.empty())
    waterResourceIndicators = ResourceIndicator::GetRandomIndicators(
        XConst::PREFAB_RESOURCE_INDICATOR_WATER, WATER_INDICATOR_COUNT, IndicatorHolder);
}

ResourceIndicator* MapBuilderScript::SourceIndicator(const MapEntity& entry) const {
  if (!entry.resource) return nullptr;
  const bool water = entry.IsEntityType(EntityTypeEnum::WATER_SOURCE);
  const auto& list = water ? waterResourceIndicators : lightResourceIndicators;
  const int32_t index = entry.resource->id - (water ? 10 : 0);
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

bool MapBuilderScript::PlaceEntry(std::unique_ptr<MapEntity> entry, bool fromImport) {
  if (!entry) return false;
  const int32_t cx = entry->x, cz = entry->z;
  if (!OnBoard(cx, cz)) {
    VantorUtils::LogError("Cell " + Cell(cx, cz) + " is off the " +
                          std::to_string(entities.size()) + " x " +
                          std::to_string(entities.size()) + " board; nothing placed");
    return false;
  }
  const auto ux = static_cast<size_t>(cx), uz = static_cast<size_t>(cz);
  if (entities[ux][uz]) {
    VantorUtils::Log("Object already exist on " + Cell(cx, cz));
    return false;
  }
  MakeIndicators();
  if (entry->IsEntityType(EntityTypeEnum::NONE)) return true;
  if (entry->HasGap() && ux < platform.size() && platform[ux][uz])
    platform[ux][uz]->setActive(false);

  if (!fromImport) {
    if (entry->IsEntityType(EntityTypeEnum::LENS)) {
      entry->resource = MapEntityResource::CreateInstance(id);
    } else if (entry->IsEntityType(EntityTypeEnum::WATER_SOURCE)) {
      entry->resource = MapEntityResource::CreateInstance(10 + id);
      entry->resource->resourceType = MapEntityResource::TYPE_WATER;
    } else if (entry->HasRequirementList()) {
      entry->fruitCount = fruitCount;
      // Ids as written: water kinds are entered as 10-19.
      std::vector<int32_t> ids =
          plantResourceIds.empty() ? std::vector<int32_t>{0} : plantResourceIds;
      for (int32_t kind : ids) {
        MapEntityResource requirement = MapEntityResource::CreateInstance(kind);
        requirement.resourceType =
            kind >= 10 ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT;
        entry->requirementList.push_back(requirement);
      }
    }
  }

  const std::string path = entry->GetEntityTypePath(XConst::PREFAB_BIOME_DEFAULT);
  engine::Node* object = PrefabHelper::generatePrefab(path, EntityHolder);
  if (!object) return false;
  float y = 0;
  if (entry->IsEntityType(EntityTypeEnum::WATER_SOURCE)) y = (1 - object->localScale().y) * -0.5f;
  object->setLocalPosition({static_cast<float>(cx), y, static_cast<float>(cz)});
  engine::Node* turning = object->childCount() > 0 ? object->child(0) : object;
  turning->setLocalRotation(engine::Quat::euler(0, entry->GetRotationAngle(), 0));
  // The game picks a plant's tree when it plays; the editor shows the first.
  if (entry->IsEntityType(EntityTypeEnum::PLANT)) {
    engine::Node* holder = object->findDescendant(XConst::GO_ENTITY_PLANT);
    engine::Node* variants = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
    if (variants && variants->childCount() > 0) variants->child(0)->setActive(true);
  }
  // A record for the debug list and the panel; no gameplay behaviour.
  object->addComponent<EntityController>()->SetInitialParameters(nullptr, entry.get());
  if (entry->hasIceLayer) PrefabHelper::generatePrefab(XConst::PREFAB_LAYER_ICE, object);
  // Each source shows where its light would go.
  if (entry->IsEntityType(EntityTypeEnum::LENS))
    if (ResourceIndicator* kind = SourceIndicator(*entry))
      LightReflector::AttachPreview(*turning, kind->color);

  MapEntity* placed = entry.get();
  gameObjects[ux][uz] = object;
  entities[ux][uz] = std::move(entry);
  boards_.AddResourceBoard(placed, object, lightResourceIndicators, waterResourceIndicators);
  return true;
}

void MapBuilderScript::BuildObject() {
  InitializeArrays(false);
  if (!OnBoard(x, z)) {
    VantorUtils::LogError("The cursor " + Cell(x, z) + " is off the " +
                          std::to_string(entities.size()) + " x " +
                          std::to_string(entities.size()) + " board");
    return;
  }
  if (entities[static_cast<size_t>(x)][static_cast<size_t>(z)]) {
    VantorUtils::Log("Object already exist on " + Cell(x, z));
    return;
  }
  auto entry = MapEntity::CreateInstance(entityType);
  entry->hasIceLayer = hasIceLayer;
  entry->currentRotation = rotation;
  entry->x = x;
  entry->z = z;
  PlaceEntry(std::move(entry), false);
  if (IncreaseIndexAfterCreate) IncreaseIndex();
  Export();
}

void MapBuilderScript::Remove() {
  if (!OnBoard(x, z)) return;
  const auto ux = static_cast<size_t>(x), uz = static_cast<size_t>(z);
  if (const MapEntity* entry = entities[ux][uz].get()) {
    if (ResourceIndicator* indicator = SourceIndicator(*entry)) {
      if (indicator->goIndicator && IndicatorHolder) {
        indicator->goIndicator->setParent(IndicatorHolder, false);
        indicator->goIndicator->setActive(false);
      }
    }
    // The cell is a platform again.
    if (entry->HasGap() && ux < platform.size() && platform[ux][uz])
      platform[ux][uz]->setActive(true);
    if (gameObjects[ux][uz]) scene().destroyImmediate(gameObjects[ux][uz]);
    gameObjects[ux][uz] = nullptr;
    entities[ux][uz].reset();
  }
  if (DecreaseIndexAfterRemove) DecreaseIndex();
  Export();
}

void MapBuilderScript::IncreaseIndex() {
  ++z;
  if (z >= mapSize) {
    z = 0;
    ++x;
  }
  if (x >= mapSize) x = 0;
}

void MapBuilderScript::DecreaseIndex() {
  if (x > 0) {
    --x;
  } else if (z > 0) {
    --z;
  }
}

std::unique_ptr<GameLevel> MapBuilderScript::GetLevel() const {
  if (platform.empty()) {
    VantorUtils::LogWarning("To export json, tap generate map button first");
    return nullptr;
  }
  auto level = std::make_unique<GameLevel>();
  level->biomeType = levelBiome;
  level->levelName = levelName;
  level->levelShortName = levelShortName;
  level->levelCreatorName = levelCreatorName;
  level->mapSize = static_cast<int32_t>(entities.size());
  level->moveCount = moveCount;
  for (const auto& column : entities)
    for (const auto& entry : column) {
      if (!entry) continue;
      auto copy = std::make_unique<MapEntity>(*entry);
      if (copy->resource) copy->resource->resourceIndicator = nullptr;
      for (MapEntityResource& r : copy->requirementList)
        r.resourceIndicator = nullptr;
      level->mapItemList.push_back(std::move(copy));
    }
  return level;
}

void MapBuilderScript::Export() {
  std::unique_ptr<GameLevel> level = GetLevel();
  if (!level || level->mapItemList.empty()) {
    VantorUtils::LogError("Export failed");
    return;
  }
  jsonToImport = LevelGrid::FileText(*level);
  engine::PlatformServices::shared().clipboard().setText(jsonToImport);
  VantorUtils::Log("Level copied to clipboard!");
  FileController::Write(XConst::KEY_CUSTOM_MAP, jsonToImport);
}

std::unique_ptr<GameLevel> MapBuilderScript::ChooseImport() {
  if (levelToImport >= 0) {
    const int32_t number = levelToImport;
    levelToImport = -1;
    std::string error;
    const auto text = LevelUtils::GetLevelAsStr(number, &error);
    if (!text) {
      VantorUtils::LogError("Import of level " + std::to_string(number) + ": " + error);
      return nullptr;
    }
    auto level = GameLevelJson::Parse(*text, "level " + std::to_string(number), &error);
    if (!level) VantorUtils::LogError(error);
    return level;
  }
  if (jsonToImport.empty()) return ReadLevelFromFile(XConst::KEY_CUSTOM_MAP);
  if (jsonToImport.front() == '{') {
    std::string error;
    if (auto level = GameLevelJson::Parse(jsonToImport, "the JSON to import", &error)) return level;
    // The typed text stays in the field for the designer to mend.
    VantorUtils::LogError(error + "; importing the stored custom map instead");
    return ReadLevelFromFile(XConst::KEY_CUSTOM_MAP);
  }
  MapBuilderDorrickParser parser;
  LevelGrid::Options options;
  options.levelName = levelName;
  options.levelShortName = levelShortName;
  options.levelCreatorName = levelCreatorName;
  options.moveCount = moveCount;
  std::string error;
  auto level = LevelGrid::FromGrid(jsonToImport, options, parser, &error);
  for (const std::string& warning : parser.warnings)
    VantorUtils::LogWarning("Text grid: " + warning);
  if (!level) {
    // Kept, unlike a grid that read, so nothing typed is lost.
    VantorUtils::LogError("Text grid import failed: " + error);
    return nullptr;
  }
  jsonToImport.clear();
  return level;
}

void MapBuilderScript::ImportJson() {
  VantorUtils::Log("Import json");
  std::unique_ptr<GameLevel> level = ChooseImport();
  if (!level) return;
  levelName = level->levelName;
  levelShortName = level->levelShortName;
  levelCreatorName = level->levelCreatorName;
  levelBiome = level->biomeType;
  mapSize = level->mapSize;
  moveCount = level->moveCount;
  ResetEntities();
  ResetPlatform();
  InitializeArrays(true);
  GenerateMap(mapSize);
  for (auto& entry : level->mapItemList)
    PlaceEntry(std::move(entry), true);
}

std::unique_ptr<GameLevel> MapBuilderScript::GetLevelFromJson() {
  if (!LoadGameWithThisMap) return nullptr;
  const auto text = StoredCustomMap();
  if (!text) {
    VantorUtils::LogWarning("LoadGameWithThisMap is on but no custom map is stored; export first");
    return nullptr;
  }
  jsonToImport = *text;
  return ReadLevelFromFile(XConst::KEY_CUSTOM_MAP);
}

void MapBuilderScript::updateUiWithSelectedPosition() {
  if (entities.empty()) ImportJson();
  const MapEntity* entry = EntryAt(x, z);
  if (!entry) return;
  rotation = entry->currentRotation;
  entityType = entry->entityType;
  hasIceLayer = entry->hasIceLayer;
  id = 0;
  if (entry->resource) {
    id = entry->resource->id - (entry->IsEntityType(EntityTypeEnum::WATER_SOURCE) ? 10 : 0);
  }
  fruitCount = entry->fruitCount;
  plantResourceIds.clear();
  for (const MapEntityResource& r : entry->requirementList)
    plantResourceIds.push_back(r.id);
}

void MapBuilderScript::SetActive(bool active) {
  VantorUtils::Log(std::string("setactive ") + (active ? "True" : "False"));
  if (goMapEditor) goMapEditor->setActive(active);
}

const MapEntity* MapBuilderScript::EntryAt(int32_t cellX, int32_t cellZ) const {
  if (!OnBoard(cellX, cellZ)) return nullptr;
  return entities[static_cast<size_t>(cellX)][static_cast<size_t>(cellZ)].get();
}

void MapBuilderScript::SelectCell(int32_t cellX, int32_t cellZ) {
  x = cellX;
  z = cellZ;
  updateUiWithSelectedPosition();
}

std::optional<std::pair<int32_t, int32_t>> MapBuilderScript::CellAt(const engine::Ray& ray) const {
  if (!goMapEditor) return std::nullopt;
  // In the board's own space, where cell (x, z) is the unit square round
  // (x, 0, z).
  const engine::Vec3 origin = goMapEditor->inverseTransformPoint(ray.origin);
  const engine::Vec3 ahead = goMapEditor->inverseTransformPoint(ray.origin + ray.direction);
  const engine::Vec3 direction = ahead - origin;
  if (std::fabs(direction.y) < 1e-6f) return std::nullopt;
  const float t = (PLATFORM_TOP - origin.y) / direction.y;
  if (t < 0) return std::nullopt;
  const engine::Vec3 hit = origin + direction * t;
  const auto cx = static_cast<int32_t>(std::lround(hit.x));
  const auto cz = static_cast<int32_t>(std::lround(hit.z));
  const int32_t n = platform.empty() ? 0 : static_cast<int32_t>(platform.size());
  if (cx < 0 || cz < 0 || cx >= n || cz >= n) return std::nullopt;
  return std::make_pair(cx, cz);
}

}  // namespace tarsel
