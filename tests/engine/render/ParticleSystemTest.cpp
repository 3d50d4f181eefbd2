/*
 * Drives particle systems with hand-fed time steps, so the results depend on no real clock. Each
 * test attaches a ParticleSystem to a node of a throwaway Scene, calls simulate and then reads the
 * live particles. A particle is born at the end of the step that emits it, with age zero, so tests
 * that need a given age take one short step first. The checks cover lifetime, emission rate, the
 * particle cap, seeding and the blend over age.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// With a zero rate and no looping the burst is the only source of particles, so the counts are
// exact unless a test calls emit.
ParticleSettings burstOnly(int burst, float lifetime) {
  ParticleSettings s;
  s.rate = 0;
  s.burst = burst;
  s.lifetime = lifetime;
  s.loop = false;
  return s;
}

TEST(ParticleSystemTest, ABurstLivesItsLifetimeThenTheSystemStops) {
  Scene scene;
  auto* ps = scene.createNode("Fx")->addComponent<ParticleSystem>(burstOnly(20, 0.5f));
  // playOnAwake started it when it was enabled.
  EXPECT_TRUE(ps->isPlaying());
  ps->simulate(0.1f);
  EXPECT_EQ(ps->aliveCount(), 20);
  // Born at the end of that step, they age from there.
  ps->simulate(0.45f);
  EXPECT_EQ(ps->aliveCount(), 20);
  // The age is now 0.45 + 0.1 = 0.55, past the lifetime of 0.5.
  ps->simulate(0.1f);
  EXPECT_EQ(ps->aliveCount(), 0);
  ps->simulate(2.0f);
  EXPECT_EQ(ps->aliveCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // Playing again fires the burst a second time: 20 from it and 3 from emit make the 23 below.
  ps->play();
  ps->emit(3);
  ps->simulate(0.01f);
  EXPECT_EQ(ps->aliveCount(), 23);
  ps->clear();
  EXPECT_EQ(ps->aliveCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, RateEmitsPerSecondWithoutDriftAndRespectsTheCap) {
  struct Case {
    float rate;
    float step;
    int steps;
    int maxParticles;
    int expected;
  };
  // The expected count is rate × step × steps, cut to the cap: 30 × 0.5 × 2 = 30, but 100 × 0.1 ×
  // 10 = 100 becomes 16. At 10 per second a 1/60 step is worth a sixth of a particle, so fractions
  // must add up across steps.
  const Case cases[] = {
      {10, 0.05f, 20, 256, 10},  // one second in small steps
      {10, 1.0f / 60, 60, 256, 10},
      {30, 0.5f, 2, 256, 30},   // long steps carry the remainder
      {100, 0.1f, 10, 16, 16},  // capped
  };
  for (const Case& c : cases) {
    Scene scene;
    ParticleSettings s;
    s.rate = c.rate;
    // Longer than the one second simulated, so no particle dies and the live count equals the
    // number emitted.
    s.lifetime = 5;
    s.duration = 10;
    s.maxParticles = c.maxParticles;
    auto* ps = scene.createNode("Fx")->addComponent<ParticleSystem>(s);
    for (int i = 0; i < c.steps; ++i)
      ps->simulate(c.step);
    // Summed float steps may fall just short of the last whole particle, hence the tolerance of
    // one. The cap is checked separately because it allows no such slack.
    EXPECT_NEAR(ps->aliveCount(), c.expected, 1) << "rate " << c.rate << " step " << c.step;
    EXPECT_LE(ps->aliveCount(), c.maxParticles);
  }
}

TEST(ParticleSystemTest, SameSeedSameParticlesAndGravityPullsThemDown) {
  // A new scene and system per run, so equal results can come only from the seed. The positions
  // are copied out because the scene dies with the call.
  auto run = [](uint32_t seed) {
    Scene scene;
    ParticleSettings s = burstOnly(8, 3);
    s.seed = seed;
    s.speed = {1, 2};
    s.gravity = -10;
    auto* ps = scene.createNode("Fx")->addComponent<ParticleSystem>(s);
    for (int i = 0; i < 30; ++i)
      ps->simulate(0.02f);
    std::vector<Vec3> out;
    for (const auto& p : ps->particles())
      out.push_back(p.position);
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  // Rules out empty results, for which the comparison and the loop below would prove nothing.
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // After 0.6 s at -10 the fall (1.8 units) beats any upward start (at most 2 × 0.6).
  for (Vec3 p : a)
    EXPECT_LT(p.y, 0);
}

TEST(ParticleSystemTest, ColourAndSizeFollowAge) {
  Scene scene;
  ParticleSettings s = burstOnly(1, 1);
  s.size = {1, 0};
  s.startColor = Color(1, 0, 0, 1);
  s.endColor = Color(0, 0, 1, 0);
  auto* ps = scene.createNode("Fx")->addComponent<ParticleSystem>(s);
  ps->simulate(0.01f);
  // The first step only gave birth; this one brings the age to 0.5 of a lifetime of 1. Size 1 to
  // 0, blue 0 to 1 and alpha 1 to 0 then all stand at 0.5.
  ps->simulate(0.5f);
  ASSERT_EQ(ps->aliveCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(ps->sizeOf(p), 0.5f, 1e-5);
  EXPECT_NEAR(ps->colorOf(p).b, 0.5f, 1e-5);
  EXPECT_NEAR(ps->colorOf(p).a, 0.5f, 1e-5);
}

}  // namespace
}  // namespace engine
