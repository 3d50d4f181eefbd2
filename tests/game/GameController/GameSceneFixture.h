#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/input/Selectable.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel::testing_game {

// A level file's text: `items` is the inside of mapItemList.
inline std::string LevelText(int moveCount, const std::string& items = "", int mapSize = 3) {
  // The items are pasted in unchecked and must be comma-separated entries. LevelText(2) gives two
  // moves, size 3 and an empty list; the short name is "lvl_7" whatever index the level is stored
  // under.
  return R"({"levelShortName": "lvl_7", "levelName": "Fixture", "mapSize": )" +
         std::to_string(mapSize) + R"(, "moveCount": )" + std::to_string(moveCount) +
         R"(, "mapItemList": [)" + items + "]}";
}
// One entry of mapItemList.
inline std::string Item(int type, int x, int z, const std::string& extra = "") {
  // The extra text lands just before the closing brace, so it has to begin with its own comma, as
  // in the resource entry of the indicator test.
  return R"({"entityType": )" + std::to_string(type) + R"(, "x": )" + std::to_string(x) +
         R"(, "z": )" + std::to_string(z) + extra + "}";
}
// Puts the stars in a row from (0, 0) along x: Stars(2) fills (0, 0) and (1, 0). The caller picks
// a map at least that wide.
inline std::string Stars(int count) {
  std::string items;
  for (int i = 0; i < count; ++i)
    items += (i ? "," : "") + Item(100, i, 0);
  return items;
}

// Counts the frame calls it gets.
struct CountingListener : FrameListener {
  // Fixed updates are counted apart because their number per frame varies: a frame of 0.04 s has
  // two physics steps but one update.
  int starts = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0;
  void onStart() override { ++starts; }
  void onUpdate() override { ++updates; }
  void onLateUpdate() override { ++lateUpdates; }
  void onFixedUpdate() override { ++fixedUpdates; }
};

// The gameplay scene built in code, with the engine services the controller
// uses, a content folder of plain templates, an empty profile and the
// test's own levels (SetLevel).
class GameSceneFixture : public testing_scene::FrameLoopHarness {
 protected:
  // More templates than the ids that use them, so a random pick leaves some out and can differ
  // after a rebuild.
  static constexpr int kLightIndicatorTemplates = 7;
  static constexpr int kWaterIndicatorTemplates = 12;

  GameSceneFixture() : FrameLoopHarness("tarsel-game") {
    writeContent();
    resources = std::make_unique<engine::Resources>(engine::ResourceRoot(contentDir()));
    engine::registerEngineComponents(resources->components());
    scene.setService(resources.get());
    engine::Random::seed(7);
    buildScene();
  }
  // The scene goes while the templates it was made from are here.
  ~GameSceneFixture() override { scene.clear(); }

  // Level `index` (counted from 0) of the profile, and makes it current.
  void SetLevel(int index, const std::string& text) {
    levelTexts.Set(index + 1, text);
    PlayerController::GetInstance().SetCurrentLevelIndex(index);
  }

  // Attaches the controller; its start-up runs in the first frame.
  GameController& Start() {
    controller = controllerNode->addComponent<GameController>();
    // A frame of zero length starts the pending controller without letting any game time pass.
    Frame(0);
    return *controller;
  }
  // Usable after Start and for as long as the controller's node exists.
  GameSharedData& shared() { return *controller->sharedData; }

  // Frames of `step` seconds until `seconds` have passed.
  void Run(float seconds, float step = 0.05f) {
    for (float t = 0; t + step / 2 < seconds; t += step)
      Frame(step);
  }

  std::unique_ptr<engine::Resources> resources;

  // The scene owns these nodes. The pointers are set once in buildScene and are not cleared when a
  // test destroys a node.
  engine::Node* root = nullptr;
  engine::Node* controllerNode = nullptr;
  engine::Node* prefabMap = nullptr;
  engine::Node* entities = nullptr;
  engine::Node* platforms = nullptr;
  engine::Node* indicators = nullptr;
  engine::Node* touchInput = nullptr;
  engine::Node* nonSelectableVfx = nullptr;
  engine::Node* vfxStars = nullptr;
  engine::Node* vfxLevelSuccess = nullptr;
  // Null until Start.
  GameController* controller = nullptr;

 private:
  std::filesystem::path contentDir() const { return fresh.dir.fsPath() / "content"; }

  void writeTemplate(const std::string& path, const std::string& components = "[]") {
    const auto file = contentDir() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"name": ")" << file.stem().string() << R"(", "components": )"
                        << components << "}";
  }

  void writeTree(const std::string& path, const std::string& json) {
    const auto file = contentDir() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // An indicator is an icon: an image whose colour is its kind's.
  static constexpr const char* kIcon = R"([{"type": "Image", "color": "#56B4E9"}])";

  void writeContent() {
    const std::string inGame = "_TarselContent/XPrefabs/InGame/";
    for (int i = 0; i < kLightIndicatorTemplates; ++i)
      writeTemplate(inGame + "ResourceIndicators/Light/light" + std::to_string(i), kIcon);
    for (int i = 0; i < kWaterIndicatorTemplates; ++i)
      writeTemplate(inGame + "ResourceIndicators/Water/water" + std::to_string(i), kIcon);
    for (const char* biome : {"mapWall", "entityNone", "water", "layerIce"})
      writeTemplate(inGame + "biomes/" + biome);
    // A star's model and its effects, which the star looks up by name.
    writeTree(inGame + "biomes/entityStar",
              R"({"name": "entityStar", "children": [{"name": "Star"}, {"name": "ParticlesDie"},
                 {"name": "ParticlesIdle"}, {"name": "ParticlesPick"},
                 {"name": "ParticlesPickFinish"}, {"name": "ParticlesMove"},
                 {"name": "ParticlesMoveFinish"}]})");
    for (const char* own : {"platform", "entityStone", "entityMirror", "entityPrism", "entityPlant",
                            "entityLens", "entityWood", "RotationPlatform"})
      writeTemplate(inGame + "biomes/forest/" + own);
  }

  // The controller finds these nodes by name, so renaming or moving one here can make its lookup
  // fail. The controller's own node stays without its component until Start, which lets a test
  // change the tree first.
  void buildScene() {
    root = scene.createNode("_DevGameScene");
    engine::Node* canvas = root->createChild("Canvas");
    engine::Node* guiTop = canvas->createChild("GuiTop");
    guiTop->createChild("TxtMovesLeft");
    // The HUD's collectibles: star slots, the fruit counter, the bonus stars.
    guiTop->createChild("StarsParent");
    engine::Node* starHolder = guiTop->createChild("StarHolder");
    for (int i = 1; i <= 3; ++i)
      starHolder->createChild("ImgStarBase" + std::to_string(i))->createChild("ImgStar");
    engine::Node* fruits = guiTop->createChild("FruitsParent");
    for (const char* name : {"ImgFruitCount", "TxtFruitCount", "TxtFruitCountMax"})
      fruits->createChild(name);
    for (const char* name :
         {"ImgBonusStar1", "ImgBonusStar2", "ImgBonusStar3", "ImgBonusStarStatic"})
      guiTop->createChild(name);
    canvas->createChild("GuiBottom")->createChild("BtnCollectFruits");
    canvas->createChild("Dialogs");
    engine::Node* mapCenter = root->createChild("MapCenter");
    engine::Node* camera = mapCenter->createChild("MainCamera");
    camera->createChild("AudioHolder");
    camera->createChild("TutorialHand");
    for (const char* name :
         {"FruitCollectionTarget", "StarCollectionTarget", "CollectionButtonIndicator"})
      camera->createChild(name);
    // Each star effect has a nested part, so a reload can be checked for switching off both
    // levels.
    vfxStars = mapCenter->createChild("VfxStars");
    for (int i = 0; i < 2; ++i)
      vfxStars->createChild("star" + std::to_string(i))->createChild("sparks");
    vfxLevelSuccess = mapCenter->createChild("VfxLevelSuccess");
    vfxLevelSuccess->createChild("fireworks");
    controllerNode = root->createChild("GameController");
    prefabMap = root->createChild("PrefabMap");
    platforms = prefabMap->createChild("platforms");
    prefabMap->createChild("walls");
    prefabMap->createChild("liquids");
    entities = prefabMap->createChild("entities");
    indicators = prefabMap->createChild("indicators");
    for (const char* name :
         {"lights", "Direction", "TouchConsumingLayer", "Rotation", "easterEggs", "TutorialHand"})
      prefabMap->createChild(name);
    // The shared controls' arrows, each a tap target.
    for (const char* arrow : {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"})
      prefabMap->findChild("Direction")->createChild(arrow)->addComponent<engine::Selectable>();
    // Relies on the loop above having created the Rotation node, just as the previous one relies
    // on Direction.
    for (const char* arrow : {"RotateLeft", "RotateRight"})
      prefabMap->findChild("Rotation")->createChild(arrow)->addComponent<engine::Selectable>();
    nonSelectableVfx = prefabMap->createChild("NonSelectableVfx");
    root->createChild("Agents");
    touchInput = root->createChild("TouchInput");
  }
};

}  // namespace tarsel::testing_game
