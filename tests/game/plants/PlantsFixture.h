#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/StarController.h"
#include "tests/game/support/GameSceneHarness.h"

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
// our own with a fresh profile.
class PlantsFixture : public testing_scene::GameSceneHarness {
 protected:
  static constexpr int kLevel = 9;

  PlantsFixture() : GameSceneHarness("tarsel-plants", testing_scene::Levels::OwnOnly, 3) {}

  void Play(const std::string& text) {
    Load(kLevel, text);
    if (::testing::Test::HasFatalFailure()) return;
    hud = GameUiCollectiblesHelper::Of(host.scene());
    ASSERT_NE(hud, nullptr) << "the HUD makes the collectibles' helper";
  }

  PlantController& Plant(size_t i) { return *shared().plantControllers.at(i); }
  StarController& Star(size_t i) { return *shared().starControllers.at(i); }
  // Runs until `done` holds, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return host.advanceUntil(done, seconds);
  }

  engine::LogCapture log;  // keeps expected complaints off the output
  GameUiCollectiblesHelper* hud = nullptr;
};

}  // namespace tarsel::testing_plants
