/*
 * Writes level JSON and plays it in the real gameplay scene for the plant and star tests. Entry,
 * InIce and Level build the text; Play files it under the path the level code will ask for, loads
 * the scene and fills controller and hud. The accessors below Play read through controller, so
 * they may be used only after it. The constructor replaces the global level text provider and
 * points the profile at a temporary directory, and the destructor puts the provider back and
 * deletes the directory.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/StarController.h"
#include "game/level/LevelUtils.h"
#include "game/level/MapEntity.h"
#include "game/profile/PlayerController.h"

namespace tarsel::testing_plants {

// One mapItemList entry. `requirements` and `resource` are resource ids.
inline std::string Entry(int type, int x, int z, int rotation = 0, int fruitCount = 0,
                         std::vector<int> requirements = {}, int resource = -1) {
  // Builds the requirement array, with a comma before each item but the first. Ids from 10 up get
  // resourceType 1: {1, 12} becomes [{"id": 1, "resourceType": 0},{"id": 12, "resourceType": 1}].
  std::string req = "[";
  for (size_t i = 0; i < requirements.size(); ++i)
    req += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(requirements[i]) +
           R"(, "resourceType": )" + (requirements[i] >= 10 ? "1" : "0") + "}";
  req += "]";
  // A negative id is written as JSON null, while 0 is a real resource. The type is fixed at 0, so
  // this field cannot describe a resource of type 1.
  const std::string res =
      resource < 0 ? "null" : R"({"id": )" + std::to_string(resource) + R"(, "resourceType": 0})";
  return R"({"entityType": )" + std::to_string(type) + R"(, "x": )" + std::to_string(x) +
         R"(, "z": )" + std::to_string(z) + R"(, "currentRotation": )" + std::to_string(rotation) +
         R"(, "fruitCount": )" + std::to_string(fruitCount) + R"(, "requirementList": )" + req +
         R"(, "resource": )" + res + "}";
}
inline std::string Level(const std::vector<std::string>& entries, int moveCount = 5,
                         int biomeType = 1) {
  // Joins the entries with commas; an empty list gives an empty mapItemList. The map size is fixed
  // at 5, so tests place their entries on coordinates 0 to 4.
  std::string items;
  for (size_t i = 0; i < entries.size(); ++i)
    items += (i ? "," : "") + entries[i];
  return R"({"levelShortName": "lvl_9", "levelName": "Plants", "biomeType": )" +
         std::to_string(biomeType) + R"(, "mapSize": 5, "moveCount": )" +
         std::to_string(moveCount) + R"(, "mapItemList": [)" + items + "]}";
}
// The same entry under an ice layer.
inline std::string InIce(std::string entry) {
  // Puts the new field just before the closing brace, so the entry must be a non-empty object
  // ending in "}", as Entry returns it.
  entry.insert(entry.size() - 1, R"(, "hasIceLayer": true)");
  return entry;
}

// The shipped gameplay scene and templates, played headless on a level of
// our own with a fresh profile. Plants, stars and the HUD's collectibles are
// attached the way the entity builder and the HUD will attach them.
class PlantsFixture : public ::testing::Test {
 protected:
  static constexpr int kLevel = 9;

  PlantsFixture() : host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}, 3) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-plants-XXXXXX").string();
    // mkdtemp creates the directory and writes its unique name over the X's in pattern itself,
    // which is why dir_ is read from pattern after the call.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_.string());
    registerGameComponents(host.runtime().resources().components());
    // The lambda looks in levels_ at the time of the call, so Play can add or replace text later.
    // Other paths give nullopt. It captures this, so it must not stay installed once the fixture
    // is gone.
    previous_ = LevelUtils::SetTextProvider([this](const std::string& path) {
      const auto it = levels_.find(path);
      return it == levels_.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }
  ~PlantsFixture() override {
    // The HUD goes first because it was built on raw pointers into the scene and its shared data.
    // The scene is cleared while the level provider and the data directory still exist.
    ownedHud_.reset();
    host.scene().clear();
    LevelUtils::SetTextProvider(std::move(previous_));
    std::error_code ignored;
    // The error_code overload reports a failed delete through its argument instead of throwing,
    // which a destructor must not do.
    std::filesystem::remove_all(dir_, ignored);
  }

  void Play(const std::string& text) {
    ownedHud_.reset();  // a second level in one test: the last scene's HUD goes
    levels_[std::string(LevelUtils::LEVEL_PATH) + std::to_string(kLevel)] = text;
    // The index is one less than the level number: the text is stored under LEVEL_PATH + "9" and
    // the profile is set to 8.
    PlayerController::GetInstance().SetCurrentLevelIndex(kLevel - 1);
    std::string error;
    ASSERT_TRUE(host.runtime().loadScene("ScGame", &error)) << error;
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    ASSERT_NE(root, nullptr);
    controller = root->getComponentInChildren<GameController>(true);
    ASSERT_NE(controller, nullptr);
    // The shared data is checked only after one frame has run, so the controller has had a turn to
    // create it.
    host.advanceFrames(1);
    ASSERT_NE(controller->sharedData, nullptr);
    // Made here only while the HUD and the entity builder do not make them.
    hud = GameUiCollectiblesHelper::Of(host.scene());
    // hud is a plain pointer in both cases. ownedHud_ is filled only when the HUD is made here, so
    // a HUD that belongs to the scene is never deleted by the fixture.
    if (!hud) {
      ownedHud_ = std::make_unique<GameUiCollectiblesHelper>(
          &shared(), root->findDescendant("GuiTop"), root->findDescendant("GuiBottom"),
          controller->mainCamera, controller->tTouchConsumingLayer);
      hud = ownedHud_.get();
      hud->Reset();
    }
    // An entity gets a controller only if it has none. The continue skips the others, so
    // OnEntityInitialized runs here just for entities that were given one in this loop.
    for (EntityController* entity : shared().entityList) {
      if (entity->entityInfo->IsEntityType(EntityTypeEnum::PLANT) && !entity->plantController)
        entity->plantController = PlantController::Create(*entity);
      else if (entity->entityInfo->IsStar() && !entity->starController)
        entity->starController = StarController::Create(*entity);
      else
        continue;
      entity->OnEntityInitialized();
    }
  }

  GameSharedData& shared() { return *controller->sharedData; }
  // at() throws for an index past the end, so a plant that was not created stops the test instead
  // of reading outside the vector.
  PlantController& Plant(size_t i) { return *shared().plantControllers.at(i); }
  StarController& Star(size_t i) { return *shared().starControllers.at(i); }
  EntityController* EntityAt(int x, int z) {
    // Returns the first match in list order. With no match the test is marked as failed but goes
    // on, so callers check for null before using the result.
    for (EntityController* e : shared().entityList)
      if (e->entityInfo->x == x && e->entityInfo->z == z) return e;
    ADD_FAILURE() << "no entity at (" << x << ", " << z << ")";
    return nullptr;
  }
  // Runs until `done` holds, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return host.advanceUntil(done, seconds);
  }

  // Declared before host, so it is constructed earlier and destroyed later, and covers what the
  // host logs while starting up and shutting down.
  engine::LogCapture log;  // keeps expected complaints off the output
  engine::HeadlessHost host;
  GameController* controller = nullptr;
  GameUiCollectiblesHelper* hud = nullptr;

 private:
  std::unique_ptr<GameUiCollectiblesHelper> ownedHud_;
  std::filesystem::path dir_;
  std::map<std::string, std::string> levels_;
  LevelUtils::TextProvider previous_;
};

}  // namespace tarsel::testing_plants
