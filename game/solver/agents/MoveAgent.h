#pragma once

#include "game/solver/agents/Agent.h"

namespace tarsel {

// Sits on a stone or wooden block and pushes it: 0 forward (+z), 1 left
// (-x), 2 backward (-z), 3 right (+x), 4 nothing.
class MoveAgent : public Agent {
 public:
  int decisionCounter = 0;

  void Place(EntityController& entity, AgentController& controller);

  void onFixedUpdate() override;
  void CollectObservations() override;
  void AgentAction(const std::vector<float>& vectorAction, const std::string& textAction) override;
  void OnLevelSuccess() override;
  void OnLevelFailed() override;

 private:
  // Back on the curriculum's stone cell, or on the record's cell.
  void ReturnEntity();
};

}  // namespace tarsel
