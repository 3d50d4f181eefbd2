#include <gtest/gtest.h>

#include <cmath>

#include "engine/learning/Brain.h"
#include "engine/learning/DenseNetwork.h"
#include "engine/learning/Random.h"

namespace engine::learning {
namespace {

std::vector<double> someInput(Random& r, int n) {
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x)
    v = 2 * r.uniform() - 1;
  return x;
}

// Backward against central differences of a loss that weighs every output,
// through two hidden layers, for every parameter.
TEST(DenseNetworkTest, TheGradientMatchesFiniteDifferences) {
  Random random(3);
  DenseNetwork net({5, 4, 3, 2}, random);
  // Biases start at 0; give them values so their gradients are not trivial.
  for (double& p : net.parameters())
    if (p == 0) p = 0.3 * (2 * random.uniform() - 1);
  const std::vector<double> x = someInput(random, 5);
  const std::vector<double> weights = {0.7, -1.3};
  auto loss = [&] {
    const auto& y = net.Forward(x);
    return weights[0] * y[0] + weights[1] * y[1] + 0.5 * y[0] * y[1];
  };
  const auto& y = net.Forward(x);
  net.ZeroGradients();
  net.Backward({weights[0] + 0.5 * y[1], weights[1] + 0.5 * y[0]});
  const std::vector<double> analytic = net.gradients();
  constexpr double h = 1e-6;
  for (size_t i = 0; i < net.parameters().size(); ++i) {
    const double saved = net.parameters()[i];
    net.parameters()[i] = saved + h;
    const double up = loss();
    net.parameters()[i] = saved - h;
    const double down = loss();
    net.parameters()[i] = saved;
    const double numeric = (up - down) / (2 * h);
    EXPECT_NEAR(analytic[i], numeric, 1e-6 * std::max(1.0, std::abs(numeric))) << "parameter " << i;
  }
}

// The learner's own loss (policy gradient with the entropy bonus) through
// the softmax, against finite differences.
TEST(DenseNetworkTest, ThePolicyLossGradientMatchesFiniteDifferences) {
  Brain brain("test", 6, 3, 9);
  Random random(4);
  for (double advantage : {1.5, -0.7}) {
    Brain::Step step{someInput(random, 6), 2, 0};
    brain.network().ZeroGradients();
    brain.AccumulateGradient(step, advantage);
    const std::vector<double> analytic = brain.network().gradients();
    std::vector<double>& w = brain.network().parameters();
    constexpr double h = 1e-6;
    for (size_t i = 0; i < w.size(); ++i) {
      const double saved = w[i];
      w[i] = saved + h;
      const double up = brain.Loss(step, advantage);
      w[i] = saved - h;
      const double down = brain.Loss(step, advantage);
      w[i] = saved;
      EXPECT_NEAR(analytic[i], (up - down) / (2 * h), 1e-6) << "parameter " << i;
    }
  }
}

TEST(DenseNetworkTest, TheStoredFormReadsBackExactly) {
  Random random(8);
  DenseNetwork net({4, 3, 2}, random);
  std::string error;
  auto back = DenseNetwork::FromJson(net.ToJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sizes(), net.sizes());
  EXPECT_EQ(back->parameters(), net.parameters());
  EXPECT_EQ(back->ToJson(), net.ToJson());
}

TEST(DenseNetworkTest, AMalformedNetworkNamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* names;
  };
  const Case cases[] = {
      {"[1, 2]", "sizes"},
      {"{\"parameters\": []}", "sizes"},
      {"{\"sizes\": [2], \"parameters\": []}", "sizes"},
      {"{\"sizes\": [2, 0], \"parameters\": []}", "sizes"},
      {"{\"sizes\": [1, 1], \"parameters\": [1]}", "parameters"},
      {"{\"sizes\": [1, 1], \"parameters\": [1, \"a\"]}", "parameters"},
      {"{\"sizes\": [1, 1]}", "parameters"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DenseNetwork::FromJson(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.text << ": " << error;
  }
}

TEST(DenseNetworkTest, TheSameSeedGivesTheSameNetwork) {
  Random a(21), b(21), c(22);
  EXPECT_EQ(DenseNetwork({7, 5, 3}, a).ToJson(), DenseNetwork({7, 5, 3}, b).ToJson());
  EXPECT_NE(DenseNetwork({7, 5, 3}, a).ToJson(), DenseNetwork({7, 5, 3}, c).ToJson());
}

}  // namespace
}  // namespace engine::learning
