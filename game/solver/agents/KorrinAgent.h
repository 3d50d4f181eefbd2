#pragma once

#include "game/solver/agents/Agent.h"

namespace engine {
class Node;
}

namespace tarsel {

// Takes no actions and observes nothing: it only collects the end-of-level
// reward (+1 won, -1 lost), so the episode's outcome shows on its own.
class KorrinAgent : public Agent {
 public:
  int collectCounter = 0;
  // The sibling "platforms" of its object.
  engine::Node* tPlatforms = nullptr;
  int shuffleCounter = 0;

  void Place(AgentController& controller);

  void OnLevelSuccess() override;
  void OnLevelFailed() override;
};

}  // namespace tarsel
