#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/MeshData.h"
#include "engine/render/internal/Primitives.h"

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive when faces wind outwards.
float signedVolume(const MeshData& m) {
  float v = 0;
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    const Vec3 a = m.position(m.indices[t * 3]), b = m.position(m.indices[t * 3 + 1]),
               c = m.position(m.indices[t * 3 + 2]);
    // The tetrahedron from the origin to this triangle, signed by the winding. Over a closed
    // surface the parts outside the solid cancel, so the sum does not depend on where the origin
    // lies; over an open surface the sum means nothing.
    v += Vec3::dot(a, Vec3::cross(b, c)) / 6;
  }
  return v;
}

TEST(PrimitivesTest, EveryShapeFitsTheUnitBoxAndFacesOutwards) {
  struct Case {
    const char* name;
    Vec3 size;    // expected extent of the bounds
    bool closed;  // encloses a volume
    bool convex;  // every face's normal points away from the centre
  };
  const Case cases[] = {
      {"cube", {1, 1, 1}, true, true},
      {"sphere", {1, 1, 1}, true, true},
      {"cylinder", {1, 1, 1}, true, true},
      {"cone", {1, 1, 1}, true, true},
      {"plane", {1, 0, 1}, false, false},
      {"quad", {1, 1, 0}, false, false},
      {"torus", {1, 0.3f, 1}, true, false},
      {"ring", {1, 0.1f, 1}, true, false},
      {"star", {0.95f, 0.9f, 0.2f}, true, false},
      {"wedge", {1, 1, 1}, true, true},
      {"hexagon", {1, 1, 0.87f}, true, true},
      {"capsule", {0.5f, 1, 0.5f}, true, true},
      {"diamond", {1, 1, 1}, true, true},
      {"drop", {0.7f, 1, 0.7f}, true, true},
      {"leaf", {0.5f, 1, 0.08f}, true, true},
  };
  // Collects the tested names for the comparison at the end, which fails if a shape is added to
  // Primitives without a table entry here.
  std::set<std::string> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    covered.insert(c.name);
    auto mesh = Primitives::build(c.name);
    ASSERT_TRUE(mesh.has_value());
    ASSERT_GT(mesh->triangleCount(), 0u);
    // Low-poly: a phone draws a hundred of these per frame.
    EXPECT_LE(mesh->triangleCount(), 400u);
    const Vec3 extent = mesh->boundsMax - mesh->boundsMin;
    // Besides the extent, both limits are checked, since a shape of the right size could still
    // stick out of the box. Max plus min is twice the offset of the centre, so the 0.2 tolerance
    // lets a shape sit up to 0.1 off centre, as an uneven outline may.
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(extent[a], c.size[a], 0.03f) << "axis " << a;
      EXPECT_LE(mesh->boundsMax[a], 0.5f + 1e-4f);
      EXPECT_GE(mesh->boundsMin[a], -0.5f - 1e-4f);
      // Centred.
      EXPECT_NEAR(mesh->boundsMax[a] + mesh->boundsMin[a], 0, 0.2f) << "axis " << a;
    }
    // The open shapes, plane and quad, can be seen from behind and so must be drawn from both
    // sides; a closed one hides its back faces.
    EXPECT_EQ(mesh->doubleSided, !c.closed);
    if (c.closed) {
      EXPECT_GT(signedVolume(*mesh), 0.001f);
    }
    // Torus, ring and star have faces that look towards the middle, so the next check would
    // wrongly fail them.
    if (!c.convex) continue;
    // The corners' mean lies strictly inside a convex solid.
    Vec3 centre{};
    for (size_t v = 0; v < mesh->vertexCount(); ++v)
      centre += mesh->position(v);
    centre = centre / static_cast<float>(mesh->vertexCount());
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
      const uint32_t i = mesh->indices[t * 3];
      const Vec3 mid = (mesh->position(i) + mesh->position(mesh->indices[t * 3 + 1]) +
                        mesh->position(mesh->indices[t * 3 + 2])) /
                       3;
      // The line from the centre to the middle of the face must agree with the stored normal. Only
      // the first corner's normal is looked at.
      ASSERT_GT(Vec3::dot(mid - centre, mesh->normal(i)), 0) << "triangle " << t;
    }
  }
  EXPECT_EQ(covered, std::set<std::string>(Primitives::names().begin(), Primitives::names().end()));
  EXPECT_FALSE(Primitives::build("teapot").has_value());
}

TEST(PrimitivesTest, ModelFilesReadWithFlatNormalsAndRejectBadMembers) {
  std::string error;
  // Four positions and two triangles that share the edge between positions 0 and 1. The syntax is
  // valid here and in the cases below, so what is tested is the check of the members, not the JSON
  // parser.
  auto model = MeshData::fromModel(nlohmann::json::parse(R"({
      "positions": [0,0,0, 1,0,0, 0,1,0, 0,0,1],
      "indices": [0,1,2, 0,3,1],
      "colors": [1,0,0, 1,0,0, 0,1,0, 0,0,1]})"),
                                   error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->triangleCount(), 2u);
  // Flat: the two faces' corners are not shared, each has its face normal.
  EXPECT_EQ(model->vertexCount(), 6u);
  // Face 0,1,2 has edges x and y, and x × y = z. Face 0,3,1 has edges z and x, and z × x = y, so
  // swapping two indices would flip the sign.
  EXPECT_EQ(model->normal(0), Vec3(0, 0, 1));
  EXPECT_EQ(model->normal(3), Vec3(0, 1, 0));
  // Colours are given per position and must be copied along when corners are split: vertex 2 came
  // from position 2, and element 2 × 3 + 1 = 7 is its green.
  EXPECT_FLOAT_EQ(model->colors[2 * 3 + 1], 1);  // third corner is green

  struct Case {
    const char* json;
    const char* fragment;
  };
  // Among these, five numbers do not divide into threes, index 5 points past three positions, and
  // one colour cannot serve three positions. An unknown member is an error even when its value is
  // empty.
  const Case cases[] = {
      {R"({"indices":[0,1,2]})", "positions: required"},
      {R"({"positions":[0,0,0,1,0],"indices":[0,1,2]})",
       "positions: expected an array of numbers, three"},
      {R"({"positions":[0,0,0,1,0,0,0,1,0],"indices":[0,1,5]})",
       "indices: expected whole numbers below 3"},
      {R"({"positions":[0,0,0,1,0,0,0,1,0],"indices":[0,1,2],"colors":[1,0,0]})",
       "colors: expected one colour per position"},
      {R"({"positions":[0,0,0,1,0,0,0,1,0],"uvs":[]})", "uvs: unknown member"},
      {R"({"positions":["a"]})", "positions: expected an array of numbers"},
  };
  for (const Case& c : cases) {
    // Otherwise a message left from the case before could satisfy the search below.
    error.clear();
    EXPECT_FALSE(MeshData::fromModel(nlohmann::json::parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " gave: " << error;
  }
}

}  // namespace
}  // namespace engine
