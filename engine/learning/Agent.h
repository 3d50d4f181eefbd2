#pragma once

#include <string>
#include <vector>

namespace engine::learning {

class Academy;
class Brain;

// How the academy treats an agent.
struct AgentParameters {
  bool onDemandDecisions = true;  // decides only when it asks (RequestDecision)
  int maxStep = 0;                // 0: no step limit
  bool resetOnDone = true;        // starts a fresh episode once done
};

// The learning side of one actor. It joins an academy, asks for decisions
// when it wants one, fills its observations when asked and acts on the
// action vector it is given; rewards are added as they happen and close
// the step of its previous decision.
class Agent {
 public:
  Agent() = default;
  virtual ~Agent();
  Agent(const Agent&) = delete;
  Agent& operator=(const Agent&) = delete;

  // Joins (or, with nullptr, leaves) an academy; the academy gives the id.
  void JoinAcademy(Academy* academy);
  Academy* academy() const { return academy_; }
  int id() const { return id_; }

  void GiveBrain(Brain* brain) { brain_ = brain; }
  Brain* brain() const { return brain_; }
  void SetAgentParameters(const AgentParameters& parameters) { parameters_ = parameters; }
  const AgentParameters& agentParameters() const { return parameters_; }

  // Called by the academy when a requested decision is served.
  virtual void CollectObservations() {}
  virtual void AgentAction(const std::vector<float>& vectorAction, const std::string& textAction) {
    (void)vectorAction;
    (void)textAction;
  }
  // A new episode after Done (with resetOnDone).
  virtual void AgentReset() {}

  void AddVectorObs(float value) { observations_.push_back(value); }
  void AddVectorObs(const std::vector<float>& values);
  const std::vector<float>& observations() const { return observations_; }

  // The reward of the current step (since the last decision) and of the episode.
  void AddReward(float reward);
  void SetReward(float reward);
  float GetReward() const { return stepReward_; }
  float GetCumulativeReward() const { return cumulativeReward_; }

  // Ends the episode: the brain learns from it.
  void Done();
  bool IsDone() const { return done_; }

  void RequestDecision() { decisionRequested_ = true; }
  bool IsDecisionRequested() const { return decisionRequested_; }

 private:
  friend class Academy;
  // The academy's half of a decision: observations, the brain's choice, the action.
  void Decide();

  Academy* academy_ = nullptr;
  Brain* brain_ = nullptr;
  AgentParameters parameters_;
  int id_ = 0;
  std::vector<float> observations_;
  float stepReward_ = 0;
  float cumulativeReward_ = 0;
  bool done_ = false;
  bool decisionRequested_ = false;
};

}  // namespace engine::learning
