#pragma once

namespace tarsel {

// Told by the agent controller when an episode (one attempt at the level) ends.
class AgentLifeCycle {
 public:
  virtual ~AgentLifeCycle() = default;
  virtual void OnLevelSuccess() = 0;
  virtual void OnLevelFailed() = 0;
};

}  // namespace tarsel
