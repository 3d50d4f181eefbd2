#pragma once

#include <cstdint>

#include "game/solver/agents/Agent.h"

namespace tarsel {

class PlantController;

// Sits on a light source and turns it: 0 left, 1 right, 2 nothing.
class LensAgent : public Agent {
 public:
  int collectCounter = 0;
  // The source's light kind; -1 without a resource.
  int32_t resId = -1;
  // A plant that asks for this kind, when the board has one.
  PlantController* target = nullptr;

  void Place(EntityController& entity, AgentController& controller);

  void onFixedUpdate() override;
  void CollectObservations() override;
  void AgentAction(const std::vector<float>& vectorAction, const std::string& textAction) override;
  void OnLevelSuccess() override;
  void OnLevelFailed() override;
};

}  // namespace tarsel
