#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "game/kit/XConst.h"
#include "game/light/LightController.h"
#include "game/light/MaterialColorShiftHelper.h"
#include "game/light/MaterialParameters.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

using engine::Vec3;

TEST(XLayersTest, WhatEachLayerDoesToLight) {
  struct Case {
    int layer;
    bool absorbs, reflects, stopsRay;
  };
  // The three answers are independent: layer 20 absorbs without stopping a ray, and 17 stops one
  // without absorbing or reflecting.
  const Case cases[] = {
      {0, false, false, false},  {5, false, false, false},  {8, false, false, false},
      {9, true, false, true},    {13, true, false, true},   {16, true, false, true},
      {17, false, false, true},  {18, false, true, true},   {19, true, false, true},
      {20, true, false, false},  {21, false, false, false}, {22, true, false, true},
      {24, true, false, true},   {25, true, false, true},   {31, true, false, true},
      {-1, false, false, false}, {32, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XLayers::shouldAbsorbeLight(c.layer), c.absorbs) << c.layer;
    EXPECT_EQ(XLayers::shouldReflectLight(c.layer), c.reflects) << c.layer;
    // Shifting by a negative count is undefined, as is shifting a 32-bit mask by 32, so -1 and 32
    // go through the two predicates alone.
    if (c.layer >= 0 && c.layer < 32) {
      EXPECT_EQ((XLayers::LightRayMask() >> c.layer) & 1u, c.stopsRay ? 1u : 0u) << c.layer;
    }
  }
}

// Each shipped light icon gives its kind's beam a pattern of its own, and
// no icon is a star (the collectible's and the score's shape).
TEST(BeamPatternTest, EveryShippedLightIconHasItsOwnPatternAndNoneIsAStar) {
  const std::filesystem::path folder = std::filesystem::path(TARSEL_RESOURCE_DIR) /
                                       std::string(XConst::PREFAB_RESOURCE_INDICATOR_LIGHT);
  std::set<int> patterns;
  int icons = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto icon = nlohmann::json::parse(std::ifstream(entry.path()));
    std::string sprite;
    for (const auto& c : icon["components"])
      if (c["type"] == "Image") sprite = c.value("sprite", "");
    EXPECT_NE(sprite, "star");
    EXPECT_TRUE(patterns.insert(LightController::BeamPatternOf(sprite)).second)
        << sprite << " shares its beam pattern";
    ++icons;
  }
  EXPECT_EQ(icons, 5) << "one icon per light kind";
  EXPECT_EQ(LightController::BeamPatternOf("no such icon"), 0);
}

TEST(ReflectionRuleTest, WholeDegreesHalvesToEvenMultiplesOf90Only) {
  struct Case {
    float in, out;
  };
  // 90.5 lies halfway and rounds to the even 90, which is kept; 90.51 rounds to 91, no multiple of
  // 90, and gives 0. NAN must give 0 as well.
  const Case cases[] = {
      {90, 90},      {89.5f, 90},   {90.5f, 90},   {89.49f, 0}, {90.51f, 0},  {88.5f, 0},
      {-90.5f, -90}, {-89.5f, -90}, {179.5f, 180}, {180, 180},  {-180, -180}, {45, 0},
      {0.4f, 0},     {0, 0},        {270, 270},    {NAN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LightController::SnapReflectionAngle(c.in), c.out) << c.in;
}

TEST(ReflectionRuleTest, AnglesOfAMirrorAcrossFacingAndEdgeOn) {
  const float s = std::sqrt(0.5f);
  struct Case {
    Vec3 direction, normal;
    float angle;
  };
  // First row: d·n is s, so d - 2(d·n)n = (0,0,1) - (1,0,1) = (-1,0,0), a turn of -90 from +z. The
  // plate at 0.3 rad would turn the beam by about 146 degrees, which snaps to 0.
  const Case cases[] = {
      {{0, 0, 1}, {s, 0, s}, -90},    // across at 45 degrees: to -x
      {{0, 0, 1}, {-s, 0, -s}, -90},  // the other face reflects the same way
      {{0, 0, 1}, {-s, 0, s}, 90},    // across the other way: to +x
      {{0, 0, 1}, {0, 0, 1}, 180},    // facing: straight back
      {{0, 0, 1}, {1, 0, 0}, 0},      // edge-on: no reflection
      {{-1, 0, 0}, {s, 0, s}, 90},    // from +x side: to +z
      // A plate caught mid-turn gives nothing.
      {{0, 0, 1}, {std::sin(0.3f), 0, std::cos(0.3f)}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LightController::ReflectionAngle(c.direction, c.normal), c.angle)
        << c.direction << " on " << c.normal;
}

TEST(MaterialColorShiftHelperTest, FadeLastsOneSecondAtAnyFrameRate) {
  const engine::Color from = engine::Color::white(), to{0.2f, 0.4f, 0.6f, 1};
  for (float dt : {1.0f / 30, 1.0f / 60, 0.3f}) {
    SCOPED_TRACE(dt);
    engine::Scene scene;
    auto* material = scene.createNode("mesh")->addComponent<MaterialParameters>();
    MaterialColorShiftHelper fader("Tint", material, from, 2.0f);
    EXPECT_EQ(material->GetColor("Tint"), (engine::Color{2, 2, 2, 2})) << "written at once";
    fader.SetNewColor(to);
    float t = 0;
    while (t + dt < 0.5f - 1e-4f) {
      fader.OnLateUpdate(dt);
      t += dt;
    }
    EXPECT_TRUE(fader.IsFading());
    // In this formula green is 2 at k = 0 and 2 * 0.4 = 0.8 at k = 1.
    const float k = fader.timeLeftForColorShifting;
    EXPECT_NEAR(material->GetColor("Tint")->g, 2 * (1 + (0.4f - 1) * k), 1e-5f);
    // With dt = 0.3 this loop ends at 1.2 s, so the last step overshoots and the colour must still
    // land on the target.
    while (t < 1.0f - 1e-4f) {
      fader.OnLateUpdate(dt);
      t += dt;
    }
    const engine::Color end = *material->GetColor("Tint");
    EXPECT_NEAR(end.r, 0.4f, 1e-5f);
    EXPECT_NEAR(end.b, 1.2f, 1e-5f);
    // Rounding may leave one frame of a hair's breadth; then it is idle.
    fader.OnLateUpdate(dt);
    EXPECT_FALSE(fader.IsFading());
    EXPECT_EQ(fader.Current(), *material->GetColor("Tint")) << "Current() is what was written";
  }
}

}  // namespace
}  // namespace tarsel
