#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/learning/Agent.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/level/LevelUtils.h"
#include "game/solver/agents/AgentType.h"

namespace engine {
class Node;
class PhysicsWorld;
}  // namespace engine
namespace engine::learning {
class Brain;
}

namespace tarsel {

class GameController;
class GameSharedData;
class SolverAcademy;

// The solver's eyes and referee, on the gameplay controller's object: scans
// the board for every agent, paces their decisions, keeps the curriculum's
// plant and stone cells, and starts the level over when it ends. In a solver
// build it also puts the agents on the board's entities each time the board
// is built (the game itself never does).
class AgentController : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_ACADEMY = "Academy";
  static constexpr std::string_view GO_KORRIN = "KorrinAgent";
  static constexpr std::string_view BRAIN_PATH = "_TarselContent/machine-learning/brains/";
  static constexpr std::string_view BRAIN_LENS = "LensLearning";
  static constexpr std::string_view BRAIN_MIRROR = "MirrorLearning";
  static constexpr std::string_view BRAIN_MOVE = "MoveLearning";
  static constexpr int OBSERVATION_COUNT = 197;  // the scan and the moves left
  static constexpr int SCAN_SIZE = 196;
  // The object kinds the scan tells apart, in this order.
  static constexpr std::array<std::string_view, 15> tags = {
      "wall",  "platform", "plant", "lens",  "mirror",      "stone",    "wood",          "obsidian",
      "prism", "ice",      "star",  "water", "waterSource", "absorber", "Ignore Raycast"};
  static constexpr float rayDistance = 100.0f;
  static constexpr int raycastHeight = 10;

  AgentController();
  ~AgentController() override;

  // Fields, in the order the rest of the solver knows them.
  GameController* gameController = nullptr;
  GameSharedData* sharedData = nullptr;
  int32_t previousState = -999;
  SolverAcademy* solverAcademy = nullptr;
  std::optional<std::pair<int, int>> plantXz, stoneXz;
  std::vector<std::string> positions;
  uint32_t layermask = 0;
  int32_t mapSize = 7;
  float raycastCenter = 3;
  engine::Vec3 raycastPos{3, 10, 3};
  engine::Vec3 rayVector{0, -10.5f, 0};
  int32_t mapSizeSqr = 49;
  bool prettyPrint = false;
  int32_t aa = 1;
  std::vector<float> rayPerceive;
  std::vector<std::string> rayPerceivePretty;

  // The physics layer named like a scan tag; -1 when the game has none.
  static int LayerNamed(std::string_view name);

  // The board scan: 196 floats, three planes of 49 used (kind, heading, ice).
  std::vector<float> GetMapStatus();
  // Decision pacing; true when the agent owning `counter` should decide now.
  bool CheckRequest(int& counter);
  // A heading in degrees as a fraction of a full turn: rounded to a whole
  // degree (halves to even), into [0, 360), divided by 360.
  static float Clamp0360(float degrees);
  // The curriculum: the candidate plant cells of the academy's stage, one
  // of them picked, and the stone halfway to the centre on stone stages.
  void ReloadPositions();
  // Ends the episode: final rewards, then the same level starts over.
  void ResetCurrentLevel(bool success);
  // The plant's cell for the next board ("lvl_1" alternates (0, 3) and (6, 3)).
  std::optional<std::pair<int, int>> GetPlantXz();
  std::optional<std::pair<int, int>> GetStoneXZ() const { return stoneXz; }
  // The policy an agent of that type plays by: the academy's brain when it
  // trains one, else the stored resource. Throws std::invalid_argument
  // naming "agentType" for any other type.
  engine::learning::Brain* GetBrain(AgentType agentType);
  engine::learning::AgentParameters GetAgentParameters() const;

  // The level text as the curriculum wants it: a level marked
  // "curriculum": true gets its first plant at GetPlantXz() and, on stone
  // stages, a stone at GetStoneXZ(). Other levels are returned unchanged.
  std::string SetUpLevelText(const std::string& text);
  // Puts a fresh agent on every light source, mirror, stone and wooden block
  // of the board, and a fresh KorrinAgent beside the board.
  void PlaceAgents();

  // The set-up of the first frame (references, the academy, the scan's
  // layers, the curriculum's level set-up); safe to call again.
  void Initialize();
  // A fresh attempt: the level rebuilt in place and the agents placed.
  void StartEpisode();
  // The level has ended and its restart waits for the frame's scheduled calls.
  bool IsResetPending() const { return resetPending_; }

  void onStart() override;
  void onUpdate() override;

 protected:
  void onDestroy() override;

 private:
  // Stored policies read so far, by type.
  std::vector<std::pair<AgentType, std::unique_ptr<engine::learning::Brain>>> storedBrains_;
  LevelUtils::TextProvider previousProvider_;
  bool providerInstalled_ = false;
  bool resetPending_ = false;
  bool initialized_ = false;
  std::weak_ptr<void> sharedLifetime_;

  // What the current scan ray sees first, or null for a gap.
  const engine::Node* ScanHit(engine::PhysicsWorld& physics) const;
  // The plant cell for a level of that short name ("lvl_1" alternates).
  std::optional<std::pair<int, int>> PlantCellFor(const std::string& shortName);
};

}  // namespace tarsel
