#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/learning/Academy.h"
#include "engine/learning/Random.h"
#include "engine/scene/Behaviour.h"
#include "game/solver/agents/AgentType.h"

namespace engine::learning {
class Brain;
}

namespace tarsel {

class GameController;

// The academy on the scene object "Academy": serves the agents' decisions
// every physics step, counts the episodes and holds the curriculum's stage.
// The brains it trains are the trainer's; it only points at them.
class SolverAcademy : public engine::Behaviour, public engine::learning::Academy {
 public:
  // Stage of the curriculum; each reset moves to the next.
  int currentLevel = 0;
  std::optional<std::pair<int, int>> stoneXz, plantXz;
  std::vector<GameController*> gameControllers;

  // Where the curriculum's random picks come from (seeded by the trainer).
  engine::learning::Random random{1};
  // The brains in training by agent type; a type without one plays its
  // stored policy.
  std::map<AgentType, engine::learning::Brain*> brains;

  // One finished episode: won or lost, and the moves it used.
  struct Episode {
    bool won = false;
    int movesUsed = 0;
  };
  std::vector<Episode> episodes;

  void InitializeAcademy() override;
  void AcademyReset() override;
  void AcademyStep() override;
  void OnEpisodeEnd(bool won, int movesUsed) { episodes.push_back({won, movesUsed}); }

  void onStart() override;
  void onFixedUpdate() override { EnvironmentStep(); }

 private:
  bool initialized_ = false;
};

}  // namespace tarsel
