#pragma once

#include "game/solver/agents/Agent.h"

namespace tarsel {

// Sits on a mirror and turns it: 0 left, 1 right, 2 nothing.
class MirrorAgent : public Agent {
 public:
  int decisionCounter = 0;

  void Place(EntityController& entity, AgentController& controller);

  void onFixedUpdate() override;
  void CollectObservations() override;
  void AgentAction(const std::vector<float>& vectorAction, const std::string& textAction) override;
  void OnLevelSuccess() override;
  void OnLevelFailed() override;

 private:
  void ResetMirror();
};

}  // namespace tarsel
