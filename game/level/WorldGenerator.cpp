/*
 * Builds a board under the given containers from a level: it places the centre node, lays the
 * cells, rings them with walls and then creates the entries. The three building steps clear their
 * own container first and can also be called separately. Results for the rest of the game go into
 * GameSharedData: the star registrations, the fall limit and the list of entity controllers. Stars
 * and controllers are added to what is already there, with no reset in these functions.
 */
#include "game/level/WorldGenerator.h"

#include <algorithm>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/level/EntityGenerator.h"
#include "game/level/GameLevel.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {
namespace {

// Reports a container the caller did not find; false when it is missing.
bool present(const engine::Node* container, const char* name) {
  if (container) return true;
  VantorUtils::LogError(std::string("WorldGenerator: no \"") + name +
                        "\" container; that part of the board is not built");
  return false;
}

// A negative side (only a hand-made level can have one) builds as 0.
int sideOf(int mapSize) {
  if (mapSize < 0)
    VantorUtils::LogWarning("WorldGenerator: mapSize " + std::to_string(mapSize) +
                            " is negative; building an empty board");
  return std::max(mapSize, 0);
}

}  // namespace

void WorldGenerator::GenerateWorld(GameSharedData& sharedData, engine::Node* tMapCenter,
                                   engine::Node* tPlatforms, engine::Node* tWalls,
                                   engine::Node* tEntities, GameLevel& gameLevel,
                                   engine::Node* tLights) {
  const int n = sideOf(gameLevel.mapSize);
  if (present(tMapCenter, "MapCenter")) {
    // Cell centres run from 0 to n - 1, so the middle is (n - 1) / 2: 2 for n = 5 and 2.5 for n =
    // 6.
    const float centre = static_cast<float>(n) * 0.5f - 0.5f;
    tMapCenter->setLocalPosition({centre, 3, centre});
  }
  generateMap(sharedData, tPlatforms, gameLevel, n);
  generateMapWalls(sharedData, tWalls, n);
  GenerateMapEntities(sharedData, tEntities, gameLevel, tPlatforms, tLights);
}

void WorldGenerator::generateMap(GameSharedData& /*sharedData*/, engine::Node* tPlatforms,
                                 const GameLevel& gameLevel, int mapSize) {
  if (!present(tPlatforms, "platforms")) return;
  VantorUtils::removeAllChildren(tPlatforms);
  // Clamped again because this step can be called directly. A side already clamped by
  // GenerateWorld passes unchanged, without a second warning.
  const int n = sideOf(mapSize);
  const std::string platformPath = gameLevel.GetBiomePath() + std::string(XConst::PREFAB_PLATFORM);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const bool gap = gapControl(gameLevel, i, j);
      engine::Node* cell =
          PrefabHelper::generatePrefab(gap ? XConst::PREFAB_WALLS : platformPath, tPlatforms);
      // PrefabHelper has already logged the failure; the remaining cells are still laid.
      if (!cell) continue;
      cell->setLocalPosition({static_cast<float>(i), 0, static_cast<float>(j)});
      cell->setName((gap ? "g" : "p") + std::to_string(i) + std::to_string(j));
    }
  }
}

bool WorldGenerator::gapControl(const GameLevel& gamLevel, int x, int z) {
  // A linear search that generateMap repeats for each cell, so 10 by 10 cells and 30 entries cost
  // up to 3000 checks. Testing entry first keeps a null list element from being dereferenced.
  return std::any_of(gamLevel.mapItemList.begin(), gamLevel.mapItemList.end(),
                     [&](const auto& entry) {
                       return entry && entry->x == x && entry->z == z && entry->HasGap();
                     });
}

void WorldGenerator::generateMapWalls(GameSharedData& sharedData, engine::Node* tWalls,
                                      int mapSize) {
  if (!present(tWalls, "walls")) return;
  VantorUtils::removeAllChildren(tWalls);
  const int n = sideOf(mapSize);
  for (int z = -1; z <= n; ++z) {
    for (int x = -1; x <= n; ++x) {
      // Skips the interior so that just the ring remains. For n = 3 the loops visit 25 positions,
      // 9 are interior and 16 get a block; for n = 0 all 4 positions are border.
      if (z != -1 && z != n && x != -1 && x != n) continue;
      engine::Node* wall = PrefabHelper::generatePrefab(XConst::PREFAB_WALLS, tWalls);
      if (!wall) continue;
      wall->setLocalPosition({static_cast<float>(x), -1, static_cast<float>(z)});
      wall->setName("w" + std::to_string(z) + std::to_string(x));
    }
  }
  // Each border block can take at most two falls.
  sharedData.maxPossibleLiquidFallCount = 2 * static_cast<int>(tWalls->childCount());
}

void WorldGenerator::GenerateMapEntities(GameSharedData& sharedData, engine::Node* tEntities,
                                         GameLevel& gameLevel, engine::Node* /*tPlatforms*/,
                                         engine::Node* tLights) {
  if (!present(tEntities, "entities")) return;
  VantorUtils::removeAllChildren(tEntities);

  // Stars first: the bonus moves are worked out from the star total, which
  // must be complete before any entity starts.
  for (const auto& entry : gameLevel.mapItemList) {
    if (!entry || !entry->IsStar()) continue;
    // The UI helper is optional, and without it the star is registered on the shared data
    // directly. When it is set, its gameUiCollectiblesHelper is used unchecked and must already
    // exist.
    if (sharedData.gameUiHelper)
      sharedData.gameUiHelper->gameUiCollectiblesHelper->AddStar();
    else
      sharedData.AddStar();
  }

  const std::string biomePath = gameLevel.GetBiomePath();
  for (size_t k = 0; k < gameLevel.mapItemList.size(); ++k) {
    // The level keeps ownership of the entry; GenerateEntity below is given this same object, not
    // a copy made here.
    MapEntity* entry = gameLevel.mapItemList[k].get();
    // A plain gap is only its wall block, laid by generateMap.
    if (!entry || entry->IsEntityType(EntityTypeEnum::GAP)) continue;
    engine::Node* object =
        PrefabHelper::generatePrefab(entry->GetEntityTypePath(biomePath), tEntities);
    if (!object) continue;
    // The suffix is the position in mapItemList, with skipped entries counted too, so a name
    // ending in 4 can be traced back to the entry at index 4.
    object->setName(object->name() + std::to_string(k));
    // The position is handed to GenerateEntity rather than applied to the object in this function.
    const engine::Vec3 target{static_cast<float>(entry->x), 0, static_cast<float>(entry->z)};
    // A null result is accepted without a message; that object just gets no place in entityList.
    if (EntityController* controller =
            EntityGenerator::GenerateEntity(sharedData, *entry, *object, target, tLights))
      sharedData.entityList.push_back(controller);
  }
}

}  // namespace tarsel
