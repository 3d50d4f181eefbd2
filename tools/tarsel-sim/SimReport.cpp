#include "tools/tarsel-sim/SimReport.h"

#include <optional>
#include <string>

#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "game/profile/LevelStats.h"
#include "game/profile/PlayerController.h"
#include "tools/tarsel-sim/DialogPresser.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/StarController.h"
#include "game/collectibles/WaterFallController.h"
#include "game/level/GameLevel.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"

namespace tarsel {
namespace {

// The names are part of the report's format, so renaming one changes what readers of the report
// see.
const char* stateName(int32_t state) {
  switch (state) {
    case GameSharedData::STATE_INTRO:
      return "STATE_INTRO";
    case GameSharedData::STATE_PLAYING:
      return "STATE_PLAYING";
    case GameSharedData::STATE_COMPLETED_FAIL:
      return "STATE_COMPLETED_FAIL";
    case GameSharedData::STATE_OUTRO:
      return "STATE_OUTRO";
    case GameSharedData::STATE_COMPLETED_SUCCESS:
      return "STATE_COMPLETED_SUCCESS";
  }
  return "UNKNOWN";
}

std::string typeName(EntityTypeEnum type) {
  switch (type) {
    case EntityTypeEnum::NONE:
      return "NONE";
    case EntityTypeEnum::GAP:
      return "GAP";
    case EntityTypeEnum::GAP_STAR:
      return "GAP_STAR";
    case EntityTypeEnum::PLANT:
      return "PLANT";
    case EntityTypeEnum::LENS:
      return "LENS";
    case EntityTypeEnum::MIRROR:
      return "MIRROR";
    case EntityTypeEnum::PRISM:
      return "PRISM";
    case EntityTypeEnum::OBSIDIAN_HALF:
      return "OBSIDIAN_HALF";
    case EntityTypeEnum::OBSIDIAN:
      return "OBSIDIAN";
    case EntityTypeEnum::STONE:
      return "STONE";
    case EntityTypeEnum::WOOD:
      return "WOOD";
    case EntityTypeEnum::WATER_SOURCE:
      return "WATER_SOURCE";
    case EntityTypeEnum::WATER_PUDDLE:
      return "WATER_PUDDLE";
    case EntityTypeEnum::WATER_FALL:
      return "WATER_FALL";
    case EntityTypeEnum::ICE:
      return "ICE";
    case EntityTypeEnum::FIRE:
      return "FIRE";
    case EntityTypeEnum::STAR:
      return "STAR";
  }
  // An unlisted type keeps its number, so a value of 42 would read UNKNOWN_42 and can still be
  // traced.
  return "UNKNOWN_" + std::to_string(static_cast<int32_t>(type));
}

// A missing parent node counts as having no children.
int childCount(const engine::Node* n) {
  return n ? static_cast<int>(n->childCount()) : 0;
}

// The heading step 0–7 of the part that turns (first child, else the object).
int rotationStep(const engine::Node& entity) {
  const engine::Node& turning = entity.childCount() > 0 ? *entity.child(0) : entity;
  float yaw = turning.eulerAngles().y;
  // Rounds to the nearest eighth of a turn: 50 degrees is step 1, and 359 rounds to 8, which wraps
  // to 0.
  int step = static_cast<int>(std::lround(yaw / 45.0f)) % 8;
  // The remainder keeps the sign of the yaw in C++, so -45 degrees gives -1 and becomes 7 here.
  return step < 0 ? step + 8 : step;
}

nlohmann::ordered_json point(engine::Vec3 p) {
  // Rounded to a thousandth so reports compare cleanly across builds.
  auto r = [](float v) { return std::round(v * 1000.0) / 1000.0; };
  // 1.23456 becomes 1.235. The rounding is done in double, because a float result would print with
  // extra digits. Braces around plain numbers make a JSON array.
  return {r(p.x), r(p.y), r(p.z)};
}

const char* liquidStateName(int32_t state) {
  switch (state) {
    case BaseLiquidController::STATE_GONE:
      return "GONE";
    case BaseLiquidController::STATE_EXPAND:
      return "EXPAND";
    case BaseLiquidController::STATE_IDLE:
      return "IDLE";
    case BaseLiquidController::STATE_SHRINK:
      return "SHRINK";
  }
  return "UNKNOWN";
}

// Used for stars as well as plants, since both are read through BasePlantController.
const char* plantStateName(int32_t state) {
  switch (state) {
    case BasePlantController::STATE_IDLE:
      return "IDLE";
    case BasePlantController::STATE_GROWING:
      return "GROWING";
    case BasePlantController::STATE_FINISHED:
      return "FINISHED";
    case BasePlantController::STATE_DIE:
      return "DIE";
  }
  return "UNKNOWN";
}

// The kind decides which fields follow: a success has the four counts, while any other kind is
// written as a failure with a reason only.
nlohmann::ordered_json dialogOf(const OpenedDialog& d) {
  nlohmann::ordered_json out;
  if (d.kind == OpenedDialog::Kind::LevelSuccess) {
    out["kind"] = "LevelSuccess";
    out["totalFruits"] = d.totalFruits;
    out["collectedFruits"] = d.collectedFruits;
    out["totalStars"] = d.totalStars;
    out["collectedStars"] = d.collectedStars;
  } else {
    out["kind"] = "LevelFailed";
    // Whatever is neither of the two named reasons is reported as TIME_OVER, so a new reason needs
    // its own case here.
    out["failReason"] = d.failReason == GameFailReason::NO_MORE_MOVES     ? "NO_MORE_MOVES"
                        : d.failReason == GameFailReason::HIT_EXIT_BUTTON ? "HIT_EXIT_BUTTON"
                                                                          : "TIME_OVER";
  }
  return out;
}

// The caller must have checked node and entityInfo, which are used here without a test.
nlohmann::ordered_json requirementsOf(const EntityController& e) {
  // Created as an array so that an entity without requirements, or without a board, reports an
  // empty list, not null.
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  if (!e.entityInfo->HasRequirementList()) return slots;
  auto* board = e.node()->getComponentInChildren<ResourceBoardController>(true);
  if (!board) return slots;
  for (const ResourceBoardItemController* item : board->resourceList) {
    // Null slots are skipped, so a position in the list need not match the slot's position on the
    // board.
    if (item) slots.push_back({{"id", item->resourceId}, {"reached", item->currentResourceState}});
  }
  return slots;
}

}  // namespace

nlohmann::ordered_json buildSimReport(const GameController& controller, double simSeconds,
                                      int playedLevelIndex) {
  nlohmann::ordered_json report;
  const GameSharedData* shared = controller.sharedData.get();
  const GameLevel* level = controller.gameLevel.get();
  report["levelName"] = level ? level->levelName : "";
  report["mapSize"] = level ? level->mapSize : 0;
  if (shared) {
    report["state"] = stateName(shared->currentState);
    report["movesLeft"] = shared->movesLeft;
    report["bonusMovesLeft"] = shared->bonusMovesLeft;
    report["starsTotal"] = shared->starsTotal;
    report["starsLeft"] = shared->starsLeft;
    report["fruitsTotal"] = shared->fruitsTotal;
    report["fruitsLeft"] = shared->fruitsLeft;
    report["maxPossibleLiquidFallCount"] = shared->maxPossibleLiquidFallCount;
  }
  report["platforms"] = childCount(controller.tPlatforms);
  report["walls"] = childCount(controller.tWalls);
  nlohmann::ordered_json entities = nlohmann::ordered_json::array();
  if (shared) {
    for (const EntityController* e : shared->entityList) {
      if (!e || !e->node() || !e->entityInfo) continue;
      engine::Vec3 p = e->node()->position();
      nlohmann::ordered_json item;
      item["type"] = typeName(e->entityInfo->entityType);
      item["cell"] = {std::lround(p.x), std::lround(p.z)};
      item["rotation"] = rotationStep(*e->node());
      item["hasIceLayer"] = e->entityInfo->hasIceLayer;
      item["requirements"] = requirementsOf(*e);
      const BasePlantController* grower =
          e->plantController ? static_cast<const BasePlantController*>(e->plantController.get())
                             : static_cast<const BasePlantController*>(e->starController.get());
      if (grower) item["state"] = plantStateName(grower->GetCurrentState());
      entities.push_back(std::move(item));
    }
  }
  report["entities"] = std::move(entities);
  nlohmann::ordered_json beams = nlohmann::ordered_json::array();
  if (shared) {
    // The registry holds live segments only; it is keyed by id, so sort by
    // id to keep the report's order stable.
    std::map<int, const LightController*> byId(shared->mapLightControllers.begin(),
                                               shared->mapLightControllers.end());
    for (const auto& [id, light] : byId) {
      if (!light || !light->node()) continue;
      const engine::Node& n = *light->node();
      engine::Vec3 to =
          light->EndPoint().value_or(n.position() + n.forward() * (n.lossyScale().z * 0.5f));
      beams.push_back({{"kind", light->resourceInfo.id},
                       {"from", point(light->startPosition)},
                       {"to", point(to)}});
    }
  }
  report["beams"] = std::move(beams);
  nlohmann::ordered_json liquids = nlohmann::ordered_json::array();
  if (shared) {
    // Each liquid is registered under two ids (its root and its graphic).
    std::map<int, const BaseLiquidController*> byNode;
    for (const auto& [id, liquid] : shared->mapLiquidControllers) {
      if (liquid && liquid->node()) byNode[liquid->node()->instanceId()] = liquid;
    }
    for (const auto& [id, liquid] : byNode) {
      if (liquid->currentState == BaseLiquidController::STATE_GONE) continue;
      engine::Vec3 p = liquid->node()->position();
      liquids.push_back({{"kind", liquid->resourceInfo.id},
                         {"cell", {std::lround(p.x), std::lround(p.z)}},
                         {"power", liquid->Power()},
                         {"state", liquidStateName(liquid->currentState)},
                         {"isFall", dynamic_cast<const WaterFallController*>(liquid) != nullptr}});
    }
  }
  report["liquids"] = std::move(liquids);
  if (shared) {
    report["collectedStars"] = shared->GetCollectedStarCount();
    report["fruitsCollected"] = shared->fruitsTotal - shared->fruitsLeft;
  }
  report["dialog"] = controller.openedDialogs.empty() ? nlohmann::ordered_json()
                                                      : dialogOf(controller.openedDialogs.back());
  const std::string open = openDialogName(controller);
  report["openDialog"] = open.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(open);
  if (PlayerController* profile = controller.playerController) {
    // Numbers from 1, as the player sees them.
    report["profileLevel"] = profile->GetCurrentLevelIndex() + 1;
    report["lives"] = profile->GetPlayerLife().remainingLife;
    report["coins"] = profile->GetInventory().coins;
    std::optional<LevelStats> stats;
    if (playedLevelIndex >= 0) stats = profile->GetLevelStats(playedLevelIndex);
    report["levelResult"] = stats ? nlohmann::ordered_json{{"totalFruits", stats->totalFruits},
                                                           {"fruits", stats->fruits},
                                                           {"totalStars", stats->totalStars},
                                                           {"star", stats->star}}
                                  : nlohmann::ordered_json();
  }
  const GameUiHelper* hud = shared ? shared->gameUiHelper : nullptr;
  // The solver's hint, once one was asked for: its move, or why none came.
  const GameUiHintController* hint =
      hud && hud->gameUiPanels ? hud->gameUiPanels->gameUiHintController.get() : nullptr;
  if (hint && (!hint->lastHintMove.empty() || !hint->lastHintProblem.empty())) {
    report["hint"] =
        hint->lastHintMove.empty()
            ? nlohmann::ordered_json{{"move", nullptr}, {"problem", hint->lastHintProblem}}
            : nlohmann::ordered_json{{"move", hint->lastHintMove}};
  } else {
    report["hint"] = nullptr;
  }
  if (PlayerController* profile = controller.playerController)
    report["hints"] = profile->GetInventory().hints;
  report["leftForScene"] = hud && !hud->requestedScene.empty()
                               ? nlohmann::ordered_json(hud->requestedScene)
                               : nlohmann::ordered_json();
  report["simSeconds"] = simSeconds;
  return report;
}

}  // namespace tarsel
