/*
 * Checks that render components are built correctly from JSON members. The read helper looks up
 * the reader for the object's type in a registry and runs it on a node, as a loader would. One
 * test reads four components onto the same node and compares their fields; the other feeds bad
 * members one at a time and expects a message naming the member and a node left without
 * components.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Environment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

bool read(Node& node, const std::string& json, std::string& error) {
  // Filled on the first call and shared by the later ones.
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    registerRenderComponents(r);
    return r;
  }();
  auto members = nlohmann::json::parse(json);
  // The type picks the reader, but the whole object is handed on, so a reader must accept "type"
  // among its members.
  const auto* reader = registry.find(members["type"].get<std::string>());
  if (!reader) {
    error = "no reader";
    return false;
  }
  return (*reader)(node, members, error);
}

TEST(RenderComponentsTest, ReadersFillTheComponentsFromTheirMembers) {
  Scene scene;
  Node* n = scene.createNode("N");
  std::string error;
  // ASSERT, since the field checks further down make no sense if a component was not built.
  ASSERT_TRUE(read(*n, R"({"type":"MeshRenderer","mesh":"models/rock","color":"#FF000080",
      "shader":"beam","emission":0.5,"params":{"_MaskActive":1,"Tint":[0,1,0]},
      "castShadows":false,"receiveShadows":false,"visible":false})",
                   error))
      << error;
  ASSERT_TRUE(read(*n, R"({"type":"LineRenderer","points":[[0,0,0],[1,2,3]],"width":0.2,
      "color":[1,0,0],"endColor":"#0000FF","worldSpace":true,"shader":"glow"})",
                   error))
      << error;
  ASSERT_TRUE(read(*n, R"({"type":"ParticleSystem","rate":5,"burst":12,"lifetime":0.5,
      "speed":[1,2],"size":[0.3,0],"color":["#FFFF00","#FF000000"],"gravity":-9,
      "shape":"cone","spread":10,"loop":false,"playOnAwake":false,"maxParticles":32})",
                   error))
      << error;
  ASSERT_TRUE(read(*n, R"({"type":"Environment","skyTop":"#102030","sunDirection":[0,-1,0],
      "fogStart":5,"fogEnd":9,"shadowStrength":0.25})",
                   error))
      << error;

  const auto* mesh = n->getComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh, "models/rock");
  EXPECT_EQ(mesh->shader, ShaderKind::Beam);
  EXPECT_FLOAT_EQ(mesh->color.r, 1);
  // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128.
  EXPECT_NEAR(mesh->color.a, 128 / 255.0f, 1e-4);
  EXPECT_FLOAT_EQ(mesh->emission, 0.5f);
  // Entries of "params" are sorted by their JSON type: a number lands in floatParams, an array in
  // colorParams. The at call throws if the name is missing from its map.
  EXPECT_FLOAT_EQ(mesh->floatParams.at("_MaskActive"), 1);
  EXPECT_FLOAT_EQ(mesh->colorParams.at("Tint").g, 1);
  // Fails if even one of the three flags kept a true value.
  EXPECT_FALSE(mesh->castShadows || mesh->receiveShadows || mesh->visible);

  const auto* line = n->getComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->points().size(), 2u);
  EXPECT_EQ(line->points()[1], Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(line->width, 0.2f);
  // The start colour was given as an array and the end colour as a hex string; both notations are
  // accepted.
  EXPECT_FLOAT_EQ(line->endColor.b, 1);
  EXPECT_TRUE(line->worldSpace);
  EXPECT_EQ(line->shader, ShaderKind::Glow);

  const auto* ps = n->getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  const ParticleSettings& s = ps->settings();
  EXPECT_EQ(s.burst, 12);
  // A two-number member fills x and y in order, here from [1, 2]; for size, x is the first value
  // of [0.3, 0].
  EXPECT_FLOAT_EQ(s.speed.y, 2);
  EXPECT_FLOAT_EQ(s.size.x, 0.3f);
  // The second entry of the colour pair, "#FF000000", is a red with alpha 00, so the particles
  // fade out.
  EXPECT_FLOAT_EQ(s.endColor.a, 0);
  EXPECT_EQ(s.shape, EmitShape::Cone);
  EXPECT_FALSE(s.loop || s.playOnAwake);
  EXPECT_EQ(s.maxParticles, 32);
  // Follows from "playOnAwake": false; the system must wait for a call to play.
  EXPECT_FALSE(ps->isPlaying());

  const auto* env = n->getComponent<Environment>();
  ASSERT_NE(env, nullptr);
  EXPECT_NEAR(env->settings.skyTop.b, 0x30 / 255.0f, 1e-4);
  EXPECT_FLOAT_EQ(env->settings.fogEnd, 9);
  // Fog takes the sky's horizon colour unless given its own.
  EXPECT_EQ(env->settings.fogColor, env->settings.skyBottom);
}

TEST(RenderComponentsTest, MalformedMembersAreNamedAndAddNothing) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Covers wrong types, values out of range, names outside a fixed set and misspelt members. Some
  // faults lie in a pair: fogEnd 5 is a fine distance by itself but not with fogStart 10. Where a
  // member has parts, the message names the part, as in "params.Glow" and "color.end".
  const Case cases[] = {
      {R"({"type":"MeshRenderer","mesh":"teapot"})", "mesh: expected a primitive"},
      {R"({"type":"MeshRenderer","mesh":"models/../x"})", "mesh: expected"},
      {R"({"type":"MeshRenderer","shader":"shiny"})", "shader: expected lit, unlit"},
      {R"({"type":"MeshRenderer","color":"big"})", "color: expected a colour"},
      {R"({"type":"MeshRenderer","emission":3})", "emission: expected a number in 0..1"},
      {R"({"type":"MeshRenderer","params":{"Glow":"hot"}})", "params.Glow: expected a colour"},
      {R"({"type":"MeshRenderer","params":[1]})", "params: expected an object"},
      {R"({"type":"MeshRenderer","colour":"#FFFFFF"})", "colour"},
      {R"({"type":"LineRenderer","points":[[0,0]]})", "points: expected an array of [x, y, z]"},
      {R"({"type":"LineRenderer","shader":"water"})", "shader: expected unlit or glow"},
      {R"({"type":"ParticleSystem","shape":"cube"})", "shape: expected sphere, cone or point"},
      {R"({"type":"ParticleSystem","lifetime":0})", "lifetime: expected seconds"},
      {R"({"type":"ParticleSystem","color":["#FFF000","nope"]})", "color.end: expected a colour"},
      {R"({"type":"ParticleSystem","speed":"fast"})", "speed: expected"},
      {R"({"type":"Environment","sunDirection":[0,0,0]})", "sunDirection: expected a non-zero"},
      {R"({"type":"Environment","fogStart":10,"fogEnd":5})", "fogEnd: expected a distance"},
  };
  for (const Case& c : cases) {
    // A new scene per case, so that a component left by one case cannot upset the count in the
    // next.
    Scene scene;
    Node* n = scene.createNode("N");
    std::string error;
    EXPECT_FALSE(read(*n, c.json, error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " gave: " << error;
    // A reader must check its members before it adds the component, or undo the addition on
    // failure.
    EXPECT_EQ(n->componentCount(), 0u) << c.json;
  }
}

}  // namespace
}  // namespace engine
