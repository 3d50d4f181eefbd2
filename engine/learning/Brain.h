#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/learning/DenseNetwork.h"
#include "engine/learning/Random.h"

namespace engine::learning {

// How a brain picks an action.
enum class BrainMode {
  Training,  // samples its policy and learns from every finished episode
  Sample,    // samples its policy, learns nothing
  Greedy,    // the most likely action
  Random,    // uniformly at random: the yardstick a policy must beat
};

struct LearnerSettings {
  int hidden = 32;             // units of the one hidden layer
  double learningRate = 0.01;  // Adam's step
  double discount = 0.97;      // per decision
  double entropyBonus = 0.01;  // keeps the policy from settling too early
  // Finished episodes per update; their returns are centred and scaled
  // together, which serves as the baseline.
  int batch = 8;
};

// A policy over a few discrete actions, a dense network from observations to
// one logit per action, and its learner: REINFORCE with an entropy bonus,
// updated with Adam once a batch of agents' episodes has finished, each
// step's return centred and scaled by the batch's (the baseline). Several
// agents may share a brain; each keeps its own trajectory, known by the
// agent's id. Everything random comes from the brain's own seeded generator,
// in call order, so a run repeats exactly.
class Brain {
 public:
  Brain(std::string name, int observationCount, int actionCount, uint64_t seed,
        LearnerSettings settings = {});

  const std::string& name() const { return name_; }
  int observationCount() const { return network_.inputCount(); }
  int actionCount() const { return network_.outputCount(); }
  void SetMode(BrainMode mode) { mode_ = mode; }
  BrainMode mode() const { return mode_; }
  DenseNetwork& network() { return network_; }

  // The action for agent `agentId` on `observations`; `rewardSinceLast` is
  // what the agent earned since its previous decision, which closes that step.
  int Decide(int agentId, const std::vector<float>& observations, double rewardSinceLast);
  // The agent's episode is over with `rewardSinceLast` after its last
  // decision; in training it joins the batch, and a full batch is learnt
  // from at once.
  void EndEpisode(int agentId, double rewardSinceLast);
  // Drops an unfinished episode (the agent went away without one).
  void Forget(int agentId) { trajectories_.erase(agentId); }

  // The policy's action probabilities (softmax of the logits) for inputs as
  // the network takes them (already normalised).
  std::vector<double> Probabilities(const std::vector<double>& observations);
  // Updates made so far (one per full batch).
  int updates() const { return updates_; }

  // The stored form: name, sizes and parameters (no learner state).
  std::string ToText() const;
  static std::optional<Brain> FromText(const std::string& text, std::string& error);

  // One step of the learner on recorded episodes, for tests: the gradient
  // of the loss below by every parameter, summed over the steps, into
  // network().gradients(). Loss of a step: -advantage * log p(action)
  // - entropyBonus * entropy.
  struct Step {
    std::vector<double> observations;
    int action = 0;
    double reward = 0;
  };
  void AccumulateGradient(const Step& step, double advantage);
  double Loss(const Step& step, double advantage);

 private:
  void Learn();
  // The running mean and spread of every input, learnt in training: the
  // scan's kinds differ by 0.07, too little for a network to tell apart
  // unscaled.
  void Observe(const std::vector<float>& observations);
  std::vector<double> Normalized(const std::vector<float>& observations) const;
  std::string NormalizerJson() const;
  bool ReadNormalizer(const nlohmann::json& j, std::string& error);
  void AdamStep(double scale);

  std::string name_;
  LearnerSettings settings_;
  Random random_;
  DenseNetwork network_;
  BrainMode mode_ = BrainMode::Training;
  std::map<int, std::vector<Step>> trajectories_;
  // Finished episodes waiting for the batch to fill, with each step's return.
  std::vector<std::pair<std::vector<Step>, std::vector<double>>> batch_;
  int updates_ = 0;
  std::vector<double> obsMean_, obsSpread_;
  double obsCount_ = 0;
  std::vector<double> adamM_, adamV_;
  int adamT_ = 0;
};

}  // namespace engine::learning
