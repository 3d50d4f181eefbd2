// The two ornaments on bare objects in the headless engine.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "game/effects/FxFlare.h"
#include "game/effects/Tesseract.h"

namespace tarsel {
namespace {

TEST(FxFlareTest, ReplaysItsTweenEveryIntervalPlusTheTweensLength) {
  engine::HeadlessHost host;
  engine::Node* n = host.scene().createNode("Flare");
  engine::TweenAnimationDef def;
  def.type = engine::TweenAnimationType::Scale;
  def.hasFrom = true;
  def.from = {1, 1, 1};
  def.to = {2, 2, 2};
  def.duration = 0.5f;
  def.autoPlay = false;
  n->addComponent<engine::TweenAnimation>(def);
  auto* flare = n->addComponent<FxFlare>();
  flare->intervalMin = 1;
  flare->intervalMax = 3;
  std::vector<double> at;
  int seen = 0;
  while (host.elapsedSeconds() < 120) {
    host.advanceFrames(1);
    if (flare->replays() != seen) {
      seen = flare->replays();
      at.push_back(host.elapsedSeconds());
    }
  }
  ASSERT_GE(at.size(), 30u);
  EXPECT_NEAR(flare->animDuration, 0.5f, 1e-6);
  double shortest = 1e9, longest = 0;
  for (size_t i = 1; i < at.size(); ++i) {
    shortest = std::min(shortest, at[i] - at[i - 1]);
    longest = std::max(longest, at[i] - at[i - 1]);
  }
  // Between 1.5 and 3.5 s, to within a frame and a physics step.
  EXPECT_GE(shortest, 1.5 - 0.04);
  EXPECT_LE(longest, 3.5 + 0.04);
  EXPECT_LT(shortest, 2.0) << "the waits spread over the range";
  EXPECT_GT(longest, 3.0);
}

class TesseractTest : public ::testing::Test {
 protected:
  Tesseract* Make(int count, float alpha) {
    engine::Node* root = host.scene().createNode("Tesseract");
    root->setLayer(7);
    engine::Node* model = root->createChild("Model");
    auto* mesh = model->addComponent<engine::MeshRenderer>();
    mesh->mesh = "cube";
    mesh->color = {0.5f, 1, 0.9f, alpha};
    auto* t = root->addComponent<Tesseract>();
    t->teseractFragmentCount = count;
    host.advanceFrames(1);
    return t;
  }
  static float Alpha(const Tesseract::TeseractFragment& f) {
    return f.teseractFragment->getComponent<engine::MeshRenderer>()->color.a;
  }
  engine::HeadlessHost host;
};

TEST_F(TesseractTest, OneFragmentIsFullyOpaque) {
  Tesseract* t = Make(1, 1);
  ASSERT_EQ(t->teseractFragemntList.size(), 1u);
  EXPECT_FLOAT_EQ(Alpha(t->teseractFragemntList[0]), 1);
}

TEST_F(TesseractTest, CopiesFadeDownTheChainAndTurnWithTheDriftsPassingBack) {
  Tesseract* t = Make(4, 0.8f);
  ASSERT_EQ(t->teseractFragemntList.size(), 4u);
  EXPECT_FALSE(t->node()->child(0)->activeSelf()) << "the model itself is hidden";
  std::vector<float> alphas;
  for (const auto& f : t->teseractFragemntList) {
    alphas.push_back(Alpha(f));
    EXPECT_EQ(f.teseractFragment->layer(), 7);
  }
  EXPECT_FLOAT_EQ(alphas[0], 0.8f);
  EXPECT_FLOAT_EQ(alphas[1], 0.8f - 0.8f / 3);
  EXPECT_FLOAT_EQ(alphas[2], 0.4f);
  EXPECT_FLOAT_EQ(alphas[3], 0) << "the last copy is fully transparent";

  host.advanceSeconds(3);
  ASSERT_EQ(t->teseractFragmentDriftList.size(), 4u) << "one drift per fragment";
  for (const auto& f : t->teseractFragemntList) {
    EXPECT_TRUE(f.teseractFragment->activeSelf()) << "turning, so shown";
    EXPECT_GT(engine::Quat::angle(f.teseractFragment->localRotation(), engine::Quat{}), 1.0f);
  }
  // Drifts blend towards targets drawn between the speed limits.
  for (const auto& d : t->teseractFragmentDriftList) {
    EXPECT_GT(d.driftSpeed, 0);
    EXPECT_LE(d.driftSpeed, t->dimensionalDriftSpeedMax);
  }
}

}  // namespace
}  // namespace tarsel
