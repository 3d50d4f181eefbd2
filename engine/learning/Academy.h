#pragma once

#include <vector>

namespace engine::learning {

class Agent;

// Runs the agents' decisions: each environment step serves every agent that
// asked for a decision, in the order they joined, then calls AcademyStep.
// Subclasses hook InitializeAcademy, AcademyReset and AcademyStep and call
// the base versions from theirs.
class Academy {
 public:
  Academy() = default;
  virtual ~Academy();
  Academy(const Academy&) = delete;
  Academy& operator=(const Academy&) = delete;

  virtual void InitializeAcademy() {}
  // The toolkit's reset: counts it.
  virtual void AcademyReset() { ++resetCount_; }
  // The toolkit's step: counts it.
  virtual void AcademyStep() { ++stepCount_; }

  // One step of the environment: serve the requested decisions, then AcademyStep().
  void EnvironmentStep();

  int GetStepCount() const { return stepCount_; }
  int GetResetCount() const { return resetCount_; }
  const std::vector<Agent*>& agents() const { return agents_; }

 private:
  friend class Agent;
  int Add(Agent* agent);
  void Remove(Agent* agent);

  std::vector<Agent*> agents_;
  int nextId_ = 1;
  int stepCount_ = 0;
  int resetCount_ = 0;
};

}  // namespace engine::learning
