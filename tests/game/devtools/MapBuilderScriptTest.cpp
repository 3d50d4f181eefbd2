#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/devtools/MapEditorMode.h"
#include "game/kit/FileController.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

using T = EntityTypeEnum;

// The editor on the shipped content in the headless engine, with the kit log
// on (as in a developer session) and a profile folder of its own.
class MapBuilderScriptTest : public ::testing::Test {
 protected:
  MapBuilderScriptTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-editor-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_.string());
    registerGameComponents(host.runtime().resources().components());
    previousProvider_ = LevelUtils::SetTextProvider(LevelUtils::FromResources(resources()));
    wasDevelopment_ = VantorConst::IsDevelopmentEnabled;
    wasLogging_ = VantorUtils::shouldLog;
    VantorConst::IsDevelopmentEnabled = VantorUtils::shouldLog = true;
    engine::PlatformServices::shared().clipboard().setText("");
  }
  ~MapBuilderScriptTest() override {
    host.scene().clear();
    VantorConst::IsDevelopmentEnabled = wasDevelopment_;
    VantorUtils::shouldLog = wasLogging_;
    LevelUtils::SetTextProvider(previousProvider_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  engine::Resources& resources() { return host.runtime().resources(); }

  MapBuilderScript& Editor() {
    if (!editor_) {
      editor_ = MapBuilderScript::Install(*host.scene().createNode("_DevGameScene"));
      editor_->SetActive(true);
    }
    return *editor_;
  }

  // Places the editor's chosen entity on a cell.
  void Build(int x, int z, T type, int id = 0, std::vector<int32_t> needs = {},
             PrefabRotations rotation = PrefabRotations::A0) {
    MapBuilderScript& e = Editor();
    e.x = x;
    e.z = z;
    e.entityType = type;
    e.id = id;
    e.plantResourceIds = std::move(needs);
    e.rotation = rotation;
    e.BuildObject();
  }

  static std::unique_ptr<GameLevel> Read(const std::string& text) {
    std::string error;
    auto level = GameLevelJson::Parse(text, "export", &error);
    EXPECT_TRUE(level) << error;
    return level;
  }

  engine::HeadlessHost host;
  engine::LogCapture log;
  std::filesystem::path dir_;

 private:
  MapBuilderScript* editor_ = nullptr;
  LevelUtils::TextProvider previousProvider_;
  bool wasDevelopment_ = false, wasLogging_ = false;
};

TEST_F(MapBuilderScriptTest, BuildsCellByCellAndExportsEveryChange) {
  MapBuilderScript& e = Editor();
  e.mapSize = 4;
  e.moveCount = 6;
  e.levelName = "Built";
  e.levelShortName = "lvl_40";
  e.InitializeArrays(true);
  e.GenerateMap(e.mapSize);
  EXPECT_EQ(e.PlatformHolder->childCount(), 16u);
  ASSERT_NE(e.platform[3][1], nullptr);
  EXPECT_EQ(e.platform[3][1]->name(), "p31");

  Build(1, 0, T::LENS, 2, {}, PrefabRotations::A90);
  ASSERT_NE(e.gameObjects[1][0], nullptr);
  EXPECT_EQ(e.gameObjects[1][0]->parent(), e.EntityHolder);
  EXPECT_EQ(e.gameObjects[1][0]->localPosition(), engine::Vec3(1, 0, 0));
  EXPECT_TRUE(log.contains("Level copied to clipboard!"));
  // A source's board shows its own kind, with the icon of that kind.
  auto* board = e.gameObjects[1][0]->getComponentInChildren<ResourceBoardController>(true);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->resourceList.size(), 1u);

  e.fruitCount = 4;
  Build(0, 3, T::PLANT, 0, {2, 12});
  Build(2, 2, T::GAP_STAR, 0, {});
  EXPECT_FALSE(e.platform[2][2]->activeSelf()) << "a gap star's cell has no platform";
  e.hasIceLayer = true;
  Build(3, 3, T::STONE);

  auto level = Read(e.jsonToImport);
  ASSERT_TRUE(level);
  EXPECT_EQ(engine::PlatformServices::shared().clipboard().text(), e.jsonToImport);
  EXPECT_EQ(FileController::Read<std::string>(XConst::KEY_CUSTOM_MAP), e.jsonToImport);
  EXPECT_EQ(level->levelName, "Built");
  EXPECT_EQ(level->levelShortName, "lvl_40");
  EXPECT_EQ(level->mapSize, 4);
  EXPECT_EQ(level->moveCount, 6);
  // Grid order: x outer, z inner.
  ASSERT_EQ(level->mapItemList.size(), 4u);
  const MapEntity& plant = *level->mapItemList[0];
  EXPECT_EQ(plant.entityType, T::PLANT);
  EXPECT_EQ(plant.fruitCount, 4);
  ASSERT_EQ(plant.requirementList.size(), 2u);
  EXPECT_EQ(plant.requirementList[0].id, 2);
  EXPECT_EQ(plant.requirementList[1].id, 12);
  EXPECT_EQ(plant.requirementList[1].resourceType, MapEntityResource::TYPE_WATER);
  const MapEntity& lens = *level->mapItemList[1];
  EXPECT_EQ(lens.entityType, T::LENS);
  EXPECT_EQ(lens.currentRotation, PrefabRotations::A90);
  ASSERT_TRUE(lens.resource);
  EXPECT_EQ(lens.resource->id, 2);
  const MapEntity& star = *level->mapItemList[2];
  EXPECT_EQ(star.entityType, T::GAP_STAR);
  ASSERT_EQ(star.requirementList.size(), 1u) << "no ids typed: the star needs light 0";
  EXPECT_EQ(star.requirementList[0].id, 0);
  EXPECT_TRUE(level->mapItemList[3]->hasIceLayer);

  // The occupied cell is refused with its log line and nothing changes.
  log.clear();
  const std::string before = e.jsonToImport;
  Build(1, 0, T::MIRROR);
  EXPECT_TRUE(log.contains("Object already exist on 1,0"));
  EXPECT_FALSE(log.contains("Level copied to clipboard!"));
  EXPECT_EQ(e.jsonToImport, before);
  EXPECT_EQ(e.EntryAt(1, 0)->entityType, T::LENS);

  // Reading a cell back fills the fields for the next placement.
  e.SelectCell(0, 3);
  EXPECT_EQ(e.entityType, T::PLANT);
  EXPECT_EQ(e.fruitCount, 4);
  EXPECT_EQ(e.plantResourceIds, (std::vector<int32_t>{2, 12}));
}

TEST_F(MapBuilderScriptTest, TheCursorRunsDownColumnsAndBack) {
  MapBuilderScript& e = Editor();
  e.mapSize = 2;
  e.InitializeArrays(true);
  e.GenerateMap(2);
  e.IncreaseIndexAfterCreate = true;
  std::vector<std::pair<int, int>> visited;
  for (int i = 0; i < 5; ++i) {
    visited.emplace_back(e.x, e.z);
    e.entityType = T::OBSIDIAN;
    e.BuildObject();
  }
  // (0,0), (0,1), then the next column, then back to the start, now taken.
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}}));
  EXPECT_TRUE(log.contains("Object already exist on 0,0"));
  e.x = 0;
  e.z = 1;
  e.DecreaseIndex();
  EXPECT_EQ(std::make_pair(e.x, e.z), std::make_pair(0, 0));
  e.DecreaseIndex();
  EXPECT_EQ(std::make_pair(e.x, e.z), std::make_pair(0, 0)) << "nothing before the first cell";
  e.x = 1;
  e.DecreaseIndex();
  EXPECT_EQ(std::make_pair(e.x, e.z), std::make_pair(0, 0));
}

TEST_F(MapBuilderScriptTest, ExportNeedsABoardWithEntries) {
  MapBuilderScript& e = Editor();
  e.Export();
  EXPECT_TRUE(log.contains("To export json, tap generate map button first"));
  EXPECT_TRUE(log.contains("Export failed"));
  EXPECT_FALSE(FileController::Read<std::string>(XConst::KEY_CUSTOM_MAP));

  e.mapSize = 3;
  e.InitializeArrays(true);
  e.GenerateMap(3);
  Build(1, 1, T::LENS, 3);
  Build(2, 1, T::GAP);
  EXPECT_FALSE(e.platform[2][1]->activeSelf());
  ASSERT_EQ(e.lightResourceIndicators.size(), 5u);
  ResourceIndicator* icon = e.lightResourceIndicators[3];
  EXPECT_NE(icon->node()->parent(), e.IndicatorHolder) << "the source's board holds its icon";

  log.clear();
  e.x = 2;
  e.Remove();
  EXPECT_TRUE(e.platform[2][1]->activeSelf()) << "a removed gap gives its platform back";
  e.x = 1;
  e.Remove();
  EXPECT_EQ(e.EntityHolder->childCount(), 0u);
  EXPECT_EQ(icon->node()->parent(), e.IndicatorHolder) << "the icon goes back to the holder";
  EXPECT_TRUE(log.contains("Export failed")) << "the last entry removed, nothing to export";
}

TEST_F(MapBuilderScriptTest, ImportsAShippedLevelByNumber) {
  MapBuilderScript& e = Editor();
  e.levelToImport = 12;
  e.ImportJson();
  EXPECT_TRUE(log.contains("Import json"));
  EXPECT_EQ(e.levelToImport, -1);
  std::string error;
  auto shipped = LevelUtils::GetLevel(11, &error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(e.mapSize, shipped->mapSize);
  EXPECT_EQ(e.moveCount, shipped->moveCount);
  EXPECT_EQ(e.levelName, shipped->levelName);
  EXPECT_EQ(e.PlatformHolder->childCount(), 36u);
  EXPECT_EQ(e.EntityHolder->childCount(), shipped->mapItemList.size());

  // What the editor holds is the level, entry for entry.
  auto held = e.GetLevel();
  ASSERT_TRUE(held);
  std::set<std::string> want, got;
  for (const auto& m : shipped->mapItemList) {
    GameLevel one;
    one.mapItemList.push_back(std::make_unique<MapEntity>(*m));
    want.insert(GameLevelJson::Write(one));
  }
  for (const auto& m : held->mapItemList) {
    GameLevel one;
    one.mapItemList.push_back(std::make_unique<MapEntity>(*m));
    got.insert(GameLevelJson::Write(one));
  }
  EXPECT_EQ(got, want);

  // A number with no file imports nothing and leaves the board.
  log.clear();
  e.levelToImport = 999;
  e.ImportJson();
  EXPECT_TRUE(log.contains("no such level resource"));
  EXPECT_EQ(e.EntityHolder->childCount(), shipped->mapItemList.size());
}

TEST_F(MapBuilderScriptTest, JsonThatDoesNotParseFallsBackToTheStoredMap) {
  MapBuilderScript& e = Editor();
  // Nothing stored yet: nothing happens.
  e.jsonToImport = "{\"mapSize\": 4, ";
  e.ImportJson();
  EXPECT_TRUE(log.contains("not valid JSON"));
  EXPECT_TRUE(e.entities.empty());
  EXPECT_EQ(e.jsonToImport, "{\"mapSize\": 4, ") << "the typed text is kept";

  e.levelToImport = 1;
  e.ImportJson();
  e.Export();  // level 1 is now the stored custom map
  e.levelToImport = 5;
  e.ImportJson();
  ASSERT_EQ(e.levelName, "Two Colours");

  e.jsonToImport = "{\"levelName\": ";
  e.ImportJson();
  EXPECT_EQ(e.levelName, "First Light");
  EXPECT_EQ(e.EntityHolder->childCount(), 2u);
}

TEST_F(MapBuilderScriptTest, ImportsATextGrid) {
  MapBuilderScript& e = Editor();
  e.moveCount = 7;
  e.levelName = "Typed";
  e.jsonToImport = "N N N N L0U N N N F0";
  e.ImportJson();
  EXPECT_EQ(e.mapSize, 3);
  EXPECT_EQ(e.moveCount, 7);
  EXPECT_EQ(e.levelName, "Typed");
  EXPECT_TRUE(e.jsonToImport.empty());
  ASSERT_NE(e.EntryAt(1, 1), nullptr);
  EXPECT_EQ(e.EntryAt(1, 1)->entityType, T::LENS);
  EXPECT_EQ(e.EntryAt(1, 1)->currentRotation, PrefabRotations::A180);
  ASSERT_NE(e.EntryAt(0, 2), nullptr);
  EXPECT_EQ(e.EntryAt(0, 2)->fruitCount, 20);
  EXPECT_EQ(e.EntityHolder->childCount(), 2u);

  // A grid that does not read changes nothing and stays in the field.
  e.jsonToImport = "N N N N N N N N N F1";
  e.ImportJson();
  EXPECT_TRUE(log.contains("token 10 \"F1\" lies past the last cell"));
  EXPECT_EQ(e.jsonToImport, "N N N N N N N N N F1");
  EXPECT_EQ(e.mapSize, 3);
  EXPECT_EQ(e.EntityHolder->childCount(), 2u);
}

TEST_F(MapBuilderScriptTest, AClickFindsItsCell) {
  MapBuilderScript& e = Editor();
  e.mapSize = 4;
  e.InitializeArrays(true);
  e.GenerateMap(4);
  e.node()->setLocalPosition({10, 2, 0});
  const float top = 2 + MapBuilderScript::PLATFORM_TOP;
  // Down from above, and slanting in as a camera looks.
  auto cell = e.CellAt({{12.2f, 8, 1.4f}, {0, -1, 0}});
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell, std::make_pair(2, 1));
  const engine::Vec3 from{7, top + 3, -3}, to{13, top, 3};
  cell = e.CellAt({from, (to - from).normalized()});
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell, std::make_pair(3, 3));
  EXPECT_FALSE(e.CellAt({{5, 8, 1}, {0, -1, 0}})) << "beside the board";
  EXPECT_FALSE(e.CellAt({{12, 8, 1}, {0, 1, 0}})) << "looking away";
}

// Export, then play: the gameplay scene takes the stored custom map in place
// of the profile's level, hides the editor's board, wins it, and plays it
// again on a restart.
TEST_F(MapBuilderScriptTest, TheGameplayScenePlaysTheExportedMap) {
  std::string error;
  ASSERT_TRUE(host.runtime().loadScene(XConst::SCENE_GAMEPLAY, &error)) << error;
  engine::Node* home = host.scene().find(GameController::GO_ROOT);
  ASSERT_NE(home, nullptr);
  MapBuilderScript* editor = MapBuilderScript::Install(*home);
  editor->SetActive(true);
  editor->levelName = "From The Editor";
  editor->levelShortName = "lvl_30";
  editor->mapSize = 3;
  editor->InitializeArrays(true);
  editor->GenerateMap(3);
  editor->x = 1;
  editor->z = 0;
  editor->entityType = T::LENS;
  editor->BuildObject();
  editor->z = 2;
  editor->entityType = T::PLANT;
  editor->fruitCount = 1;
  editor->plantResourceIds = {0};
  editor->BuildObject();
  editor->LoadGameWithThisMap = true;

  host.advanceFrames(1);
  GameController* controller = home->getComponentInChildren<GameController>(true);
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->gameLevel);
  EXPECT_EQ(controller->gameLevel->levelName, "From The Editor");
  EXPECT_EQ(controller->gameLevel->mapSize, 3);
  EXPECT_FALSE(editor->node()->activeSelf()) << "the editor's own board is put away";
  EXPECT_TRUE(log.contains("setactive False"));
  ASSERT_TRUE(controller->sharedData);
  EXPECT_EQ(controller->sharedData->entityList.size(), 2u);
  // The light source faces the plant: the level wins without a move.
  ASSERT_TRUE(host.advanceUntil([&] { return !controller->openedDialogs.empty(); }, 30));
  EXPECT_EQ(controller->openedDialogs.front().kind, OpenedDialog::Kind::LevelSuccess);

  controller->ReloadMap(0);
  ASSERT_TRUE(controller->gameLevel);
  EXPECT_EQ(controller->gameLevel->levelName, "From The Editor") << "a restart replays it";

  // Switched off, the profile's level comes back.
  editor->LoadGameWithThisMap = false;
  controller->ReloadMap(0);
  ASSERT_TRUE(controller->gameLevel);
  EXPECT_EQ(controller->gameLevel->levelName, "First Light");
}

// Editing swaps the game's board for the editor's and back; playing the
// edited map rebuilds the level on it.
TEST_F(MapBuilderScriptTest, EditingSwapsTheBoardsAndPlaysTheEditedMap) {
  std::string error;
  ASSERT_TRUE(host.runtime().loadScene(XConst::SCENE_GAMEPLAY, &error)) << error;
  engine::Node* home = host.scene().find(GameController::GO_ROOT);
  ASSERT_NE(home, nullptr);
  MapBuilderScript* editor = MapBuilderScript::Install(*home);
  editor->levelToImport = 12;
  editor->ImportJson();
  host.advanceFrames(1);
  GameController* controller = home->getComponentInChildren<GameController>(true);
  ASSERT_TRUE(controller && controller->gameLevel);
  EXPECT_EQ(controller->gameLevel->levelName, "First Light");
  EXPECT_FALSE(editor->node()->activeInHierarchy()) << "out of sight until edited";
  host.advanceSeconds(5);
  const engine::Vec3 gameCentre = controller->tMapCenter->localPosition();

  MapEditorMode mode(*controller, *editor);
  mode.Edit();
  EXPECT_FALSE(controller->tMap->activeInHierarchy());
  EXPECT_FALSE(controller->canvas->activeInHierarchy());
  ASSERT_TRUE(editor->platform[5][5]);
  EXPECT_TRUE(editor->platform[5][5]->activeInHierarchy());
  EXPECT_TRUE(editor->gameObjects[0][3]->activeInHierarchy());
  EXPECT_EQ(controller->tMapCenter->localPosition(), engine::Vec3(2.5f, 3, 2.5f))
      << "over the 6 x 6 board";
  host.advanceSeconds(1);
  EXPECT_EQ(controller->tMapCenter->localPosition(), engine::Vec3(2.5f, 3, 2.5f))
      << "and it stays there";

  mode.Leave();
  EXPECT_TRUE(controller->tMap->activeInHierarchy());
  EXPECT_FALSE(editor->node()->activeInHierarchy());
  EXPECT_EQ(controller->tMapCenter->localPosition(), gameCentre);

  mode.Edit();
  ASSERT_TRUE(mode.PlayEditedMap());
  EXPECT_FALSE(mode.IsEditing());
  EXPECT_TRUE(editor->LoadGameWithThisMap);
  ASSERT_TRUE(controller->gameLevel);
  EXPECT_EQ(controller->gameLevel->levelName, "Zigzag");
  EXPECT_EQ(controller->gameLevel->mapSize, 6);
  EXPECT_TRUE(controller->tMap->activeInHierarchy());
  EXPECT_FALSE(editor->node()->activeInHierarchy());

  // An empty board is not played, and the stored map stays.
  mode.Edit();
  editor->ResetEntities();
  EXPECT_FALSE(mode.PlayEditedMap());
  EXPECT_TRUE(mode.IsEditing());
  EXPECT_TRUE(log.contains("Export failed"));
  const auto stored = FileController::Read<std::string>(XConst::KEY_CUSTOM_MAP);
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find("Zigzag"), std::string::npos);
}

}  // namespace
}  // namespace tarsel
