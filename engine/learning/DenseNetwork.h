#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/learning/Random.h"

namespace engine::learning {

// A fully connected network: tanh on every hidden layer, plain sums on the
// output (a policy's logits). Parameters are laid out layer by layer, each
// layer's weights row by row (one row per output) and then its biases.
// Forward keeps the activations, so Backward after it gives the gradient of
// a loss whose derivative by the outputs the caller supplies.
class DenseNetwork {
 public:
  DenseNetwork() = default;
  // sizes: inputs, hidden layers..., outputs (at least two entries, all > 0).
  // Weights start uniform in +-sqrt(6 / (in + out)), biases at 0.
  DenseNetwork(std::vector<int> sizes, Random& random);

  const std::vector<int>& sizes() const { return sizes_; }
  int inputCount() const { return sizes_.empty() ? 0 : sizes_.front(); }
  int outputCount() const { return sizes_.empty() ? 0 : sizes_.back(); }

  // The outputs for `input` (inputCount() values).
  const std::vector<double>& Forward(const std::vector<double>& input);
  // Adds d(loss)/d(parameter) to gradients(), given d(loss)/d(output) for the
  // last Forward.
  void Backward(const std::vector<double>& outputGradient);

  std::vector<double>& parameters() { return parameters_; }
  const std::vector<double>& parameters() const { return parameters_; }
  std::vector<double>& gradients() { return gradients_; }
  void ZeroGradients();

  // JSON: {"sizes": [...], "parameters": [...]}, numbers written so they
  // read back exactly.
  std::string ToJson() const;
  // nullopt and `error` naming the member when the text is not a network.
  static std::optional<DenseNetwork> FromJson(const std::string& text, std::string& error);

 private:
  size_t LayerOffset(size_t layer) const;

  std::vector<int> sizes_;
  std::vector<double> parameters_;
  std::vector<double> gradients_;
  // Activations of the last Forward, layer by layer (input first).
  std::vector<std::vector<double>> activations_;
};

}  // namespace engine::learning
