#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/learning/Agent.h"
#include "engine/scene/Behaviour.h"
#include "game/solver/agents/AgentLifeCycle.h"
#include "game/solver/agents/AgentType.h"

namespace tarsel {

class AgentController;
class EntityController;
class GameController;
class GameSharedData;
class SolverAcademy;

// What every solver agent shares: a component on its entity's object (or,
// for the KorrinAgent, beside the board), a learning agent of the toolkit,
// and a listener for the end of the level. Set up once when placed; takes
// itself out of the level's agent list when its object goes.
class Agent : public engine::Behaviour, public engine::learning::Agent, public AgentLifeCycle {
 public:
  // The references, the brain and settings of `type`, and the agent list.
  // entity is null for the KorrinAgent; without a type (no brain) the agent
  // only collects rewards.
  void Setup(EntityController* entity, AgentController& controller, std::optional<AgentType> type);

  EntityController* entityController = nullptr;
  GameSharedData* sharedData = nullptr;
  GameController* gameController = nullptr;
  AgentController* agentController = nullptr;
  SolverAcademy* solverAcademy = nullptr;

 protected:
  void onDestroy() override;
  // The moves and bonus moves left.
  int MovesLeft() const;
  // The reward of a won level: 0.3 per move left, and 1.
  void AddSuccessReward();
  // The shared start of an action: false (and the log line) when it is
  // dropped because something animates.
  bool ActionAllowed(std::string_view cancelLog) const;
  // Whether the agent may act at all: the level is playing and its entity
  // can be selected now.
  bool CanAct() const;
  // The turn table of light sources and mirrors: 0 left, 1 right, 2 nothing.
  void Turn(int action);
  // Expires with the play state: an agent removed after it (the scene
  // going down) leaves the agent list alone.
  std::weak_ptr<void> sharedLifetime_;
  // The push table of stones and wooden blocks: 0 forward (+z), 1 left
  // (-x), 2 backward (-z), 3 right (+x), 4 nothing.
  void Push(int action);
};

}  // namespace tarsel
