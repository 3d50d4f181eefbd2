#include "game/solver/agents/AgentController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/learning/Brain.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/level/EntityTypeEnum.h"
#include "game/level/GameLevel.h"
#include "game/light/XLayers.h"
#include "game/profile/PlayerController.h"
#include "game/solver/agents/KorrinAgent.h"
#include "game/solver/agents/LensAgent.h"
#include "game/solver/agents/MirrorAgent.h"
#include "game/solver/agents/MoveAgent.h"
#include "game/solver/agents/SolverAcademy.h"
#include "game/solver/agents/SolverConstants.h"

namespace tarsel {
namespace {

constexpr std::string_view METHOD_RESET_LEVEL = "ResetCurrentLevel";

// Plane 0: the kind's index over the number of kinds, cut (not rounded) to
// four decimals, so -1 (no kind) gives -0.0666.
float kindValue(int index) {
  const double v = static_cast<double>(index) / static_cast<double>(AgentController::tags.size());
  return static_cast<float>(std::trunc(v * 10000.0) / 10000.0);
}

int tagIndex(std::string_view tag) {
  for (size_t i = 0; i < AgentController::tags.size(); ++i)
    if (AgentController::tags[i] == tag) return static_cast<int>(i);
  return -1;
}

std::string formatValue(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

}  // namespace

AgentController::AgentController() = default;
AgentController::~AgentController() = default;

int AgentController::LayerNamed(std::string_view name) {
  // The game's layers by the names of the kinds on them; light sources,
  // stars and water sources have no layer of their own name.
  static constexpr std::pair<std::string_view, int> kLayers[] = {
      {"wall", XLayers::LAYER_WALL},         {"platform", XLayers::LAYER_PLATFORMS},
      {"plant", XLayers::LAYER_PLANTS},      {"mirror", XLayers::LAYER_MIRROR},
      {"stone", XLayers::LAYER_STONE},       {"wood", XLayers::LAYER_WOOD},
      {"obsidian", XLayers::LAYER_OBSIDIAN}, {"prism", XLayers::LAYER_PRISM},
      {"ice", XLayers::LAYER_ICE},           {"water", XLayers::LAYER_WATER},
      {"absorber", XLayers::LAYER_ABSORBER}, {"Ignore Raycast", 2},
  };
  for (const auto& [n, layer] : kLayers)
    if (n == name) return layer;
  return -1;
}

void AgentController::onStart() {
  Initialize();
}

void AgentController::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  gameController = node()->getComponent<GameController>();
  sharedData = gameController ? gameController->sharedData.get() : nullptr;
  if (sharedData) {
    sharedData->agentController = this;
    sharedLifetime_ = sharedData->lifetime();
  }
  if (engine::Node* academy = scene().find(GO_ACADEMY))
    solverAcademy = academy->getComponent<SolverAcademy>();
  if (!solverAcademy) VantorUtils::LogWarning("AgentController: no academy on \"Academy\"");
  // The kinds' own layers, and the handles' layer, on which light sources
  // (and every entity that can be selected) are seen whole.
  layermask = 1u << XLayers::LAYER_SELECTABLE;
  for (std::string_view tag : tags)
    if (int layer = LayerNamed(tag); layer >= 0) layermask |= 1u << layer;
  mapSizeSqr = 49;
  mapSize = 7;
  raycastCenter = 3;
  raycastPos = {3, 10, 3};
  rayVector = {0, -10.5f, 0};
  // The level set-up of the curriculum: every level text read from now on
  // passes through SetUpLevelText.
  previousProvider_ =
      LevelUtils::SetTextProvider([this](const std::string& path) -> std::optional<std::string> {
        std::optional<std::string> text =
            previousProvider_ ? previousProvider_(path) : std::optional<std::string>();
        if (text && path.rfind(LevelUtils::LEVEL_PATH, 0) == 0) return SetUpLevelText(*text);
        return text;
      });
  providerInstalled_ = true;
}

void AgentController::onDestroy() {
  if (providerInstalled_) LevelUtils::SetTextProvider(previousProvider_);
  providerInstalled_ = false;
  if (auto* scheduler = scene().service<engine::Scheduler>()) scheduler->cancelAll(this);
  if (sharedData && !sharedLifetime_.expired() && sharedData->agentController == this)
    sharedData->agentController = nullptr;
  // The stored brains go with this controller; agents that outlive it (the
  // scene going down in another order) must not reach them.
  for (engine::Node* root : scene().roots()) {
    for (Agent* agent : root->getComponentsInChildren<Agent>(true)) {
      for (const auto& [type, brain] : storedBrains_)
        if (agent->brain() == brain.get()) agent->GiveBrain(nullptr);
    }
  }
}

void AgentController::onUpdate() {
  if (!sharedData) return;
  const int32_t state = sharedData->GetCurrentState();
  if (state == previousState) return;
  previousState = state;
  if (!sharedData->IsLevelCompleted() || resetPending_) return;
  const bool success = sharedData->IsStateSuccess();
  // The board is rebuilt outside the frame's walk over the scene's behaviours.
  auto* scheduler = scene().service<engine::Scheduler>();
  if (!scheduler) {
    ResetCurrentLevel(success);
    return;
  }
  resetPending_ = true;
  scheduler->invoke(this, std::string(METHOD_RESET_LEVEL), 0.0f, [this, success] {
    resetPending_ = false;
    ResetCurrentLevel(success);
  });
}

std::vector<float> AgentController::GetMapStatus() {
  std::vector<float> status(static_cast<size_t>(SCAN_SIZE), 0.0f);
  rayPerceivePretty.clear();
  auto* physics = scene().service<engine::PhysicsWorld>();
  for (int i = 0; i < mapSize; ++i) {
    for (int j = 0; j < mapSize; ++j) {
      const size_t cell = static_cast<size_t>(i * mapSize + j);
      rayVector = {static_cast<float>(i) - raycastCenter, -10.5f,
                   static_cast<float>(j) - raycastCenter};
      const engine::Node* hit = physics ? ScanHit(*physics) : nullptr;
      const std::string where = "[" + std::to_string(i) + "," + std::to_string(j) + "]";
      if (!hit) {
        if (prettyPrint) rayPerceivePretty.push_back("Gap" + where + ",0,0");
        continue;
      }
      // The object is the entity the collider belongs to, when it is one;
      // its turning part is its first child, for light sources and mirrors.
      const auto* entity = hit->getComponentInParent<EntityController>();
      const engine::Node* object = entity ? entity->node() : hit;
      const std::string& tag = object->tag();
      float heading = 0;
      if ((tag == "lens" || tag == "mirror") && object->childCount() > 0)
        heading = Clamp0360(object->child(0)->eulerAngles().y);
      const float ice = hit->tag() == "ice" ? 1.0f : 0.0f;
      status[cell] = kindValue(tagIndex(tag));
      status[static_cast<size_t>(mapSizeSqr) + cell] = heading;
      status[static_cast<size_t>(2 * mapSizeSqr) + cell] = ice;
      if (prettyPrint)
        rayPerceivePretty.push_back((tag == "platform" ? std::string("p") : tag) + where + "," +
                                    formatValue(heading) + "," + formatValue(ice));
    }
  }
  rayPerceive = status;
  if (prettyPrint) VantorUtils::Log("Perceive " + nlohmann::json(rayPerceivePretty).dump());
  return status;
}

const engine::Node* AgentController::ScanHit(engine::PhysicsWorld& physics) const {
  // Nearest first; the shared arrows of the controls stand on the handles'
  // layer too, and the scan looks through them.
  for (const engine::RaycastHit& hit :
       physics.raycastAll(raycastPos, rayVector, rayDistance, layermask, true)) {
    if (!hit.node) continue;
    if (hit.layer == XLayers::LAYER_SELECTABLE &&
        !hit.node->getComponentInParent<EntityController>())
      continue;
    return hit.node;
  }
  return nullptr;
}

bool AgentController::CheckRequest(int& counter) {
  if (!sharedData || sharedData->IsLevelCompleted() || sharedData->GetTotalMovesLeft() <= 0)
    return false;
  if (counter <= 0) {
    counter = SolverConstants::DEFAULT_INTERVAL;
    return true;
  }
  counter = sharedData->IsAnyObjectAnimating() ? SolverConstants::DEFAULT_INTERVAL : counter - 1;
  return false;
}

float AgentController::Clamp0360(float degrees) {
  // nearbyint rounds halves to even in the default rounding mode.
  double whole = std::nearbyint(static_cast<double>(degrees));
  whole = std::fmod(whole, 360.0);
  if (whole < 0) whole += 360.0;
  if (whole >= 360.0) whole -= 360.0;
  return static_cast<float>(whole / 360.0);
}

void AgentController::ReloadPositions() {
  const int stage = solverAcademy ? solverAcademy->currentLevel : 0;
  auto fill = [this](const std::vector<std::string_view>& cells) {
    positions.assign(cells.begin(), cells.end());
  };
  bool withStone = false;
  switch (stage) {
    case 0: {
      positions.clear();
      const int size = gameController && gameController->gameLevel
                           ? gameController->gameLevel->GetMapSize()
                           : mapSize;
      for (int x = 0; x < size; ++x)
        for (int z = 0; z < size; ++z)
          positions.push_back(std::to_string(x) + "," + std::to_string(z));
      break;
    }
    case 1:
      fill(SolverConstants::PLANT_POSITIONS_1);
      break;
    case 2:
      fill(SolverConstants::PLANT_POSITIONS_2);
      break;
    case 3:
      fill(SolverConstants::PLANT_WITH_STONE_POSITIONS);
      withStone = true;
      break;
    default:
      break;  // the previous candidates
  }
  engine::learning::Random fallback(1);
  engine::learning::Random& random = solverAcademy ? solverAcademy->random : fallback;
  plantXz = SolverConstants::GetCoordinates(positions, random);
  stoneXz.reset();
  if (withStone && plantXz) {
    // Integer division truncates towards zero: the plant at x = 0 puts the
    // stone at (0 - 3) / 2 + 3 = 2.
    stoneXz = std::pair{(plantXz->first - 3) / 2 + 3, (plantXz->second - 3) / 2 + 3};
  }
  if (solverAcademy) {
    solverAcademy->plantXz = plantXz;
    solverAcademy->stoneXz = stoneXz;
  }
}

std::optional<std::pair<int, int>> AgentController::PlantCellFor(const std::string& shortName) {
  if (shortName != "lvl_1") return plantXz;
  const bool first = aa == 1;
  aa = first ? 0 : 1;
  return first ? std::pair{0, 3} : std::pair{6, 3};
}

std::optional<std::pair<int, int>> AgentController::GetPlantXz() {
  const std::string name =
      gameController && gameController->gameLevel ? gameController->gameLevel->levelShortName : "";
  return PlantCellFor(name);
}

void AgentController::ResetCurrentLevel(bool success) {
  ReloadPositions();
  const int movesUsed = sharedData ? static_cast<int>(sharedData->playedMoves.size()) : 0;
  if (sharedData) {
    // An agent's reward may not remove others, but walk a copy all the same.
    const std::vector<Agent*> agents = sharedData->agentList;
    for (Agent* agent : agents) {
      if (success) {
        agent->OnLevelSuccess();
      } else {
        agent->OnLevelFailed();
      }
    }
  }
  if (solverAcademy) solverAcademy->OnEpisodeEnd(success, movesUsed);
  StartEpisode();
}

void AgentController::StartEpisode() {
  Initialize();
  if (!gameController) return;
  PlayerController* player = gameController->playerController;
  int index = player ? player->GetCurrentLevelIndex() : 0;
  if (player) player->SetCurrentLevelIndex(index);
  gameController->ReloadMap(index);
  previousState = sharedData ? sharedData->GetCurrentState() : -999;
  PlaceAgents();
}

void AgentController::PlaceAgents() {
  if (!sharedData || !gameController) return;
  for (EntityController* entity : sharedData->entityList) {
    if (!entity || !entity->node()) continue;
    if (entity->lensController) {
      entity->node()->addComponent<LensAgent>()->Place(*entity, *this);
    } else if (entity->mirrorController) {
      entity->node()->addComponent<MirrorAgent>()->Place(*entity, *this);
    } else if (entity->CanBeMovedByPlayer()) {
      entity->node()->addComponent<MoveAgent>()->Place(*entity, *this);
    }
  }
  // The episode's outcome on its own, beside the board.
  engine::Node* home = gameController->tMap ? gameController->tMap : node();
  if (engine::Node* old = VantorUtils::findChildByName(home, GO_KORRIN))
    scene().destroyImmediate(old);
  engine::Node* korrin = home->createChild(std::string(GO_KORRIN));
  korrin->addComponent<KorrinAgent>()->Place(*this);
}

engine::learning::Brain* AgentController::GetBrain(AgentType agentType) {
  std::string_view name;
  switch (agentType) {
    case AgentType::LENS:
      name = BRAIN_LENS;
      break;
    case AgentType::MIRROR:
      name = BRAIN_MIRROR;
      break;
    case AgentType::MOVE:
      name = BRAIN_MOVE;
      break;
    default:
      throw std::invalid_argument("agentType: no brain for agent type " +
                                  std::to_string(static_cast<int>(agentType)));
  }
  if (solverAcademy) {
    auto it = solverAcademy->brains.find(agentType);
    if (it != solverAcademy->brains.end() && it->second) return it->second;
  }
  for (auto& [type, brain] : storedBrains_)
    if (type == agentType) return brain.get();
  auto* resources = scene().service<engine::Resources>();
  const std::string path = std::string(BRAIN_PATH) + std::string(name);
  std::string error;
  std::optional<std::string> text = resources ? resources->loadText(path, &error) : std::nullopt;
  std::optional<engine::learning::Brain> brain;
  if (text) brain = engine::learning::Brain::FromText(*text, error);
  if (!brain) {
    VantorUtils::LogError("AgentController: no stored brain \"" + path + "\": " + error);
    return nullptr;
  }
  storedBrains_.emplace_back(agentType,
                             std::make_unique<engine::learning::Brain>(std::move(*brain)));
  return storedBrains_.back().second.get();
}

engine::learning::AgentParameters AgentController::GetAgentParameters() const {
  engine::learning::AgentParameters p;
  p.onDemandDecisions = true;
  p.maxStep = 0;
  p.resetOnDone = true;
  return p;
}

std::string AgentController::SetUpLevelText(const std::string& text) {
  nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
  if (level.is_discarded() || !level.is_object()) return text;
  auto mark = level.find("curriculum");
  if (mark == level.end() || !mark->is_boolean() || !mark->get<bool>()) return text;
  auto items = level.find("mapItemList");
  if (items == level.end() || !items->is_array()) return text;
  const std::string shortName = level.value("levelShortName", std::string());
  const std::optional<std::pair<int, int>> plant = PlantCellFor(shortName);
  const std::optional<std::pair<int, int>> stone = GetStoneXZ();

  auto typeOf = [](const nlohmann::json& e) { return e.value("entityType", -1); };
  auto at = [](const nlohmann::json& e, std::pair<int, int> c) {
    return e.value("x", -1) == c.first && e.value("z", -1) == c.second;
  };
  // Whether a cell holds anything but `self`.
  auto occupied = [&](std::pair<int, int> c, const nlohmann::json* self) {
    for (const auto& e : *items)
      if (&e != self && at(e, c)) return true;
    return false;
  };
  if (plant) {
    for (auto& e : *items) {
      if (typeOf(e) != static_cast<int>(EntityTypeEnum::PLANT)) continue;
      if (!occupied(*plant, &e)) {
        e["x"] = plant->first;
        e["z"] = plant->second;
      }
      break;
    }
  }
  if (stone) {
    nlohmann::json* existing = nullptr;
    for (auto& e : *items)
      if (typeOf(e) == static_cast<int>(EntityTypeEnum::STONE)) {
        existing = &e;
        break;
      }
    if (!occupied(*stone, existing)) {
      if (existing) {
        (*existing)["x"] = stone->first;
        (*existing)["z"] = stone->second;
      } else {
        items->push_back({{"entityType", static_cast<int>(EntityTypeEnum::STONE)},
                          {"currentRotation", 0},
                          {"hasIceLayer", false},
                          {"fruitCount", 0},
                          {"fruitType", 0},
                          {"resource", nullptr},
                          {"requirementList", nullptr},
                          {"x", stone->first},
                          {"z", stone->second},
                          {"isAlienEasterEgg", false}});
      }
    }
  }
  return level.dump();
}

}  // namespace tarsel
