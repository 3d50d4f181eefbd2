#include "engine/learning/Brain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
  if (mode_ == BrainMode::Training) Observe(observations);
  std::vector<double> x = Normalized(observations);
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
  // Discounted returns, last step first.
  std::vector<double> returns(steps.size());
  double g = 0;
  for (size_t i = steps.size(); i-- > 0;) {
    g = steps[i].reward + settings_.discount * g;
    returns[i] = g;
  }
  batch_.emplace_back(std::move(steps), std::move(returns));
  if (static_cast<int>(batch_.size()) >= std::max(1, settings_.batch)) Learn();
}

void Brain::Observe(const std::vector<float>& observations) {
  const size_t n = static_cast<size_t>(observationCount());
  if (obsMean_.size() != n) {
    obsMean_.assign(n, 0.0);
    obsSpread_.assign(n, 0.0);
    obsCount_ = 0;
  }
  // Welford's running mean and sum of squared deviations.
  obsCount_ += 1;
  for (size_t i = 0; i < n && i < observations.size(); ++i) {
    const double x = observations[i];
    const double delta = x - obsMean_[i];
    obsMean_[i] += delta / obsCount_;
    obsSpread_[i] += delta * (x - obsMean_[i]);
  }
}

std::vector<double> Brain::Normalized(const std::vector<float>& observations) const {
  std::vector<double> x = toDoubles(observations);
  x.resize(static_cast<size_t>(observationCount()), 0.0);
  if (obsMean_.size() != x.size() || obsCount_ < 2) return x;
  for (size_t i = 0; i < x.size(); ++i) {
    // Inputs that never changed stay at 0; the rest in standard deviations, clipped.
    const double variance = obsSpread_[i] / obsCount_;
    x[i] =
        variance > 1e-8 ? std::clamp((x[i] - obsMean_[i]) / std::sqrt(variance), -5.0, 5.0) : 0.0;
  }
  return x;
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

void Brain::Learn() {
  double sum = 0, squares = 0;
  size_t count = 0;
  for (const auto& [steps, returns] : batch_) {
    for (double r : returns) {
      sum += r;
      squares += r * r;
      ++count;
    }
  }
  const double mean = sum / static_cast<double>(count);
  const double spread =
      std::sqrt(std::max(0.0, squares / static_cast<double>(count) - mean * mean));
  // A batch whose returns are all alike says nothing about which action was better.
  const double scale = spread > 1e-6 ? 1 / spread : 0.0;
  network_.ZeroGradients();
  for (const auto& [steps, returns] : batch_)
    for (size_t i = 0; i < steps.size(); ++i)
      AccumulateGradient(steps[i], (returns[i] - mean) * scale);
  batch_.clear();
  AdamStep(1.0 / static_cast<double>(count));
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
         ",\n\"normalizer\": " + NormalizerJson() + ",\n\"network\": " + network_.ToJson() + "}\n";
}

std::string Brain::NormalizerJson() const {
  std::string out =
      "{\"count\": " + std::to_string(static_cast<long long>(obsCount_)) + ", \"mean\": [";
  char buffer[32];
  for (size_t i = 0; i < obsMean_.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%.17g", obsMean_[i]);
    out += (i ? ", " : "") + std::string(buffer);
  }
  out += "], \"spread\": [";
  for (size_t i = 0; i < obsSpread_.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%.17g", obsSpread_[i]);
    out += (i ? ", " : "") + std::string(buffer);
  }
  return out + "]}";
}

bool Brain::ReadNormalizer(const nlohmann::json& j, std::string& error) {
  const size_t n = static_cast<size_t>(observationCount());
  auto numbers = [&](const char* key, std::vector<double>& out) {
    if (!j.contains(key) || !j[key].is_array() || (j[key].size() != n && !j[key].empty()))
      return false;
    out.clear();
    for (const auto& v : j[key]) {
      if (!v.is_number()) return false;
      out.push_back(v.get<double>());
    }
    return true;
  };
  if (!j.is_object() || !j.contains("count") || !j["count"].is_number() ||
      !numbers("mean", obsMean_) || !numbers("spread", obsSpread_) ||
      obsMean_.size() != obsSpread_.size()) {
    error = "\"normalizer\" must hold \"count\" and " + std::to_string(n) +
            " numbers each in \"mean\" and \"spread\"";
    return false;
  }
  obsCount_ = j["count"].get<double>();
  return true;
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
  if (j.contains("normalizer") && !brain.ReadNormalizer(j["normalizer"], error))
    return std::nullopt;
  brain.mode_ = BrainMode::Greedy;
  return brain;
}

}  // namespace engine::learning
