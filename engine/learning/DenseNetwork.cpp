#include "engine/learning/DenseNetwork.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine::learning {

DenseNetwork::DenseNetwork(std::vector<int> sizes, Random& random) : sizes_(std::move(sizes)) {
  size_t count = 0;
  for (size_t l = 0; l + 1 < sizes_.size(); ++l)
    count += static_cast<size_t>(sizes_[l] + 1) * static_cast<size_t>(sizes_[l + 1]);
  parameters_.assign(count, 0.0);
  gradients_.assign(count, 0.0);
  for (size_t l = 0; l + 1 < sizes_.size(); ++l) {
    const int in = sizes_[l], out = sizes_[l + 1];
    const double limit = std::sqrt(6.0 / (in + out));
    double* w = parameters_.data() + LayerOffset(l);
    for (int i = 0; i < in * out; ++i)
      w[i] = (2 * random.uniform() - 1) * limit;
  }
}

size_t DenseNetwork::LayerOffset(size_t layer) const {
  size_t offset = 0;
  for (size_t l = 0; l < layer; ++l)
    offset += static_cast<size_t>(sizes_[l] + 1) * static_cast<size_t>(sizes_[l + 1]);
  return offset;
}

const std::vector<double>& DenseNetwork::Forward(const std::vector<double>& input) {
  activations_.resize(sizes_.size());
  activations_[0] = input;
  activations_[0].resize(static_cast<size_t>(inputCount()), 0.0);
  for (size_t l = 0; l + 1 < sizes_.size(); ++l) {
    const int in = sizes_[l], out = sizes_[l + 1];
    const double* w = parameters_.data() + LayerOffset(l);
    const double* b = w + static_cast<size_t>(in) * out;
    const std::vector<double>& x = activations_[l];
    std::vector<double>& y = activations_[l + 1];
    y.assign(static_cast<size_t>(out), 0.0);
    const bool hidden = l + 2 < sizes_.size();
    for (int o = 0; o < out; ++o) {
      double sum = b[o];
      const double* row = w + static_cast<size_t>(o) * in;
      for (int i = 0; i < in; ++i)
        sum += row[i] * x[static_cast<size_t>(i)];
      y[static_cast<size_t>(o)] = hidden ? std::tanh(sum) : sum;
    }
  }
  return activations_.back();
}

void DenseNetwork::Backward(const std::vector<double>& outputGradient) {
  if (activations_.size() != sizes_.size()) return;  // no Forward yet
  std::vector<double> delta = outputGradient;
  delta.resize(static_cast<size_t>(outputCount()), 0.0);
  for (size_t l = sizes_.size() - 1; l-- > 0;) {
    const int in = sizes_[l], out = sizes_[l + 1];
    const size_t offset = LayerOffset(l);
    const double* w = parameters_.data() + offset;
    double* gw = gradients_.data() + offset;
    double* gb = gw + static_cast<size_t>(in) * out;
    const std::vector<double>& x = activations_[l];
    for (int o = 0; o < out; ++o) {
      const double d = delta[static_cast<size_t>(o)];
      gb[o] += d;
      double* grow = gw + static_cast<size_t>(o) * in;
      for (int i = 0; i < in; ++i)
        grow[i] += d * x[static_cast<size_t>(i)];
    }
    if (l == 0) break;
    // Back through the weights, then through the tanh of the layer below.
    std::vector<double> below(static_cast<size_t>(in), 0.0);
    for (int o = 0; o < out; ++o) {
      const double d = delta[static_cast<size_t>(o)];
      const double* row = w + static_cast<size_t>(o) * in;
      for (int i = 0; i < in; ++i)
        below[static_cast<size_t>(i)] += d * row[i];
    }
    for (int i = 0; i < in; ++i) {
      const double a = x[static_cast<size_t>(i)];
      below[static_cast<size_t>(i)] *= 1 - a * a;
    }
    delta = std::move(below);
  }
}

void DenseNetwork::ZeroGradients() {
  std::fill(gradients_.begin(), gradients_.end(), 0.0);
}

std::string DenseNetwork::ToJson() const {
  // Written by hand: 17 significant digits read back to the same double, and
  // the text is the same on every run, so stored policies compare by bytes.
  std::string out = "{\"sizes\": [";
  for (size_t i = 0; i < sizes_.size(); ++i)
    out += (i ? ", " : "") + std::to_string(sizes_[i]);
  out += "], \"parameters\": [";
  char buffer[32];
  for (size_t i = 0; i < parameters_.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%.17g", parameters_[i]);
    if (i) out += i % 8 == 0 ? ",\n  " : ", ";
    out += buffer;
  }
  out += "]}";
  return out;
}

std::optional<DenseNetwork> DenseNetwork::FromJson(const std::string& text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "a network is a JSON object with \"sizes\" and \"parameters\"";
    return std::nullopt;
  }
  DenseNetwork net;
  const auto sizes = j.find("sizes");
  if (sizes == j.end() || !sizes->is_array() || sizes->size() < 2) {
    error = "\"sizes\" must be an array of at least two layer sizes";
    return std::nullopt;
  }
  for (const auto& s : *sizes) {
    if (!s.is_number_integer() || s.get<long long>() <= 0 || s.get<long long>() > 100000) {
      error = "\"sizes\" must hold positive whole numbers (at most 100000)";
      return std::nullopt;
    }
    net.sizes_.push_back(s.get<int>());
  }
  const auto params = j.find("parameters");
  size_t expected = 0;
  for (size_t l = 0; l + 1 < net.sizes_.size(); ++l)
    expected += static_cast<size_t>(net.sizes_[l] + 1) * static_cast<size_t>(net.sizes_[l + 1]);
  if (params == j.end() || !params->is_array() || params->size() != expected) {
    error = "\"parameters\" must be an array of " + std::to_string(expected) + " numbers";
    return std::nullopt;
  }
  for (const auto& p : *params) {
    if (!p.is_number() || !std::isfinite(p.get<double>())) {
      error = "\"parameters\" must hold finite numbers";
      return std::nullopt;
    }
    net.parameters_.push_back(p.get<double>());
  }
  net.gradients_.assign(expected, 0.0);
  return net;
}

}  // namespace engine::learning
