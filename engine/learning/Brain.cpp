#include "engine/learning/Brain.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::learning {
namespace {

std::vector<double> softmax(const std::vector<double>& logits) {
  std::vector<double> p(logits.size());
  if (logits.empty()) return p;
  const double top = *std::max_element(logits.begin(), logits.end());
  double sum = 0;
  for (size_t i = 0; i < logits.size(); ++i)
    sum += p[i] = std::exp(logits[i] - top);
  for (double& x : p)
    x /= sum;
  return p;
}

std::vector<double> toDoubles(const std::vector<float>& v) {
  return std::vector<double>(v.begin(), v.end());
}

}  // namespace

Brain::Brain(std::string name, int observationCount, int actionCount, uint64_t seed,
             LearnerSettings settings)
    : name_(std::move(name)), settings_(settings), random_(seed) {
  network_ = DenseNetwork({observationCount, settings_.hidden, actionCount}, random_);
}

std::vector<double> Brain::Probabilities(const std::vector<double>& observations) {
  return softmax(network_.Forward(observations));
}

int Brain::Decide(int agentId, const std::vector<float>& observations, double rewardSinceLast) {
  const int actions = actionCount();
  int action = 0;
  std::vector<double> x = toDoubles(observations);
  if (mode_ == BrainMode::Random) {
    action = random_.below(actions);
  } else {
    const std::vector<double> p = Probabilities(x);
    if (mode_ == BrainMode::Greedy) {
      action = static_cast<int>(std::max_element(p.begin(), p.end()) - p.begin());
    } else {
      double u = random_.uniform(), sum = 0;
      action = actions - 1;
      for (int a = 0; a < actions; ++a) {
        sum += p[static_cast<size_t>(a)];
        if (u < sum) {
          action = a;
          break;
        }
      }
    }
  }
  if (mode_ == BrainMode::Training) {
    std::vector<Step>& steps = trajectories_[agentId];
    if (!steps.empty()) steps.back().reward += rewardSinceLast;
    steps.push_back(Step{std::move(x), action, 0});
  }
  return action;
}

void Brain::EndEpisode(int agentId, double rewardSinceLast) {
  auto it = trajectories_.find(agentId);
  if (it == trajectories_.end()) return;
  std::vector<Step> steps = std::move(it->second);
  trajectories_.erase(it);
  if (mode_ != BrainMode::Training || steps.empty()) return;
  steps.back().reward += rewardSinceLast;
  Learn(steps);
}

double Brain::Loss(const Step& step, double advantage) {
  const std::vector<double> p = Probabilities(step.observations);
  double entropy = 0;
  for (double q : p)
    if (q > 0) entropy -= q * std::log(q);
  return -advantage * std::log(p[static_cast<size_t>(step.action)]) -
         settings_.entropyBonus * entropy;
}

void Brain::AccumulateGradient(const Step& step, double advantage) {
  const std::vector<double> p = Probabilities(step.observations);
  double entropy = 0;
  for (double q : p)
    if (q > 0) entropy -= q * std::log(q);
  // d(-A log p_a)/dz_k = -A (1[k = a] - p_k); dH/dz_k = -p_k (log p_k + H).
  std::vector<double> dz(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    const double chosen = static_cast<int>(k) == step.action ? 1.0 : 0.0;
    const double logp = p[k] > 0 ? std::log(p[k]) : 0.0;
    dz[k] = -advantage * (chosen - p[k]) + settings_.entropyBonus * p[k] * (logp + entropy);
  }
  network_.Backward(dz);
}

void Brain::Learn(std::vector<Step>& steps) {
  // Discounted returns, last step first.
  std::vector<double> returns(steps.size());
  double g = 0;
  for (size_t i = steps.size(); i-- > 0;) {
    g = steps[i].reward + settings_.discount * g;
    returns[i] = g;
  }
  if (!baselineSet_) {
    baseline_ = returns.front();
    baselineSet_ = true;
  }
  network_.ZeroGradients();
  for (size_t i = 0; i < steps.size(); ++i)
    AccumulateGradient(steps[i], returns[i] - baseline_);
  baseline_ += settings_.baselineRate * (returns.front() - baseline_);
  AdamStep(1.0 / static_cast<double>(steps.size()));
  ++updates_;
}

void Brain::AdamStep(double scale) {
  std::vector<double>& w = network_.parameters();
  const std::vector<double>& grad = network_.gradients();
  if (adamM_.size() != w.size()) {
    adamM_.assign(w.size(), 0.0);
    adamV_.assign(w.size(), 0.0);
    adamT_ = 0;
  }
  constexpr double b1 = 0.9, b2 = 0.999, eps = 1e-8;
  ++adamT_;
  const double c1 = 1 - std::pow(b1, adamT_), c2 = 1 - std::pow(b2, adamT_);
  for (size_t i = 0; i < w.size(); ++i) {
    const double gi = grad[i] * scale;
    adamM_[i] = b1 * adamM_[i] + (1 - b1) * gi;
    adamV_[i] = b2 * adamV_[i] + (1 - b2) * gi * gi;
    w[i] -= settings_.learningRate * (adamM_[i] / c1) / (std::sqrt(adamV_[i] / c2) + eps);
  }
}

std::string Brain::ToText() const {
  return "{\"brain\": " + nlohmann::json(name_).dump() +
         ",\n\"observations\": " + std::to_string(network_.inputCount()) +
         ",\n\"actions\": " + std::to_string(network_.outputCount()) +
         ",\n\"network\": " + network_.ToJson() + "}\n";
}

std::optional<Brain> Brain::FromText(const std::string& text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "a stored brain is a JSON object with \"brain\" and \"network\"";
    return std::nullopt;
  }
  if (!j.contains("brain") || !j["brain"].is_string()) {
    error = "\"brain\" must be the brain's name";
    return std::nullopt;
  }
  if (!j.contains("network") || !j["network"].is_object()) {
    error = "\"network\" must be an object";
    return std::nullopt;
  }
  std::optional<DenseNetwork> net = DenseNetwork::FromJson(j["network"].dump(), error);
  if (!net) return std::nullopt;
  if (net->sizes().size() != 3) {
    error = "\"network\" must have one hidden layer";
    return std::nullopt;
  }
  LearnerSettings settings;
  settings.hidden = net->sizes()[1];
  Brain brain(j["brain"].get<std::string>(), net->inputCount(), net->outputCount(), 1, settings);
  brain.network_ = std::move(*net);
  brain.mode_ = BrainMode::Greedy;
  return brain;
}

}  // namespace engine::learning
