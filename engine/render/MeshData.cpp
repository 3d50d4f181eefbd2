#include "engine/render/MeshData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/resources/MemberReader.h"

namespace engine {
namespace {

void push(std::vector<float>& out, Vec3 v) {
  out.push_back(v.x);
  out.push_back(v.y);
  out.push_back(v.z);
}

// Reads an array of numbers whose length is a multiple of `stride`.
bool readNumbers(const nlohmann::json& model, const char* member, size_t stride,
                 std::vector<float>& out, std::string& error) {
  const auto it = model.find(member);
  // A member left out is no error here: out stays empty, and fromModel takes that as not given.
  if (it == model.end()) return true;
  const std::string expected =
      stride == 3 ? "an array of numbers, three per vertex" : "an array of numbers";
  if (!it->is_array()) {
    error = std::string(member) + ": expected " + expected + ", got " + MemberReader::describe(*it);
    return false;
  }
  out.reserve(it->size());
  for (const auto& v : *it) {
    if (!v.is_number()) {
      error = std::string(member) + ": expected " + expected + ", got " + MemberReader::describe(v);
      return false;
    }
    out.push_back(v.get<float>());
  }
  if (out.size() % stride != 0) {
    error = std::string(member) + ": expected " + expected + ", got " + std::to_string(out.size()) +
            " numbers";
    return false;
  }
  return true;
}

}  // namespace

MeshData MeshData::flatShaded(const std::vector<Vec3>& corners, const std::vector<Vec3>* colors) {
  MeshData mesh;
  // One or two corners left over after the last full triangle are ignored.
  const size_t triangles = corners.size() / 3;
  mesh.positions.reserve(triangles * 9);
  mesh.normals.reserve(triangles * 9);
  mesh.colors.reserve(triangles * 9);
  for (size_t t = 0; t < triangles; ++t) {
    const Vec3 a = corners[t * 3], b = corners[t * 3 + 1], c = corners[t * 3 + 2];
    const Vec3 n = Vec3::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so this drops triangles too small
    // or thin to give a dependable direction.
    if (n.sqrLength() < 1e-14f) continue;
    const Vec3 unit = n.normalized();
    for (int k = 0; k < 3; ++k) {
      // Must come before the pushes: vertexCount() is derived from positions, so at this point it
      // is the number of the vertex about to be added.
      mesh.indices.push_back(static_cast<uint32_t>(mesh.vertexCount()));
      push(mesh.positions, corners[t * 3 + k]);
      push(mesh.normals, unit);
      push(mesh.colors, colors ? (*colors)[t * 3 + k] : Vec3{1, 1, 1});
    }
  }
  mesh.computeBounds();
  return mesh;
}

std::optional<MeshData> MeshData::fromModel(const nlohmann::json& model, std::string& error) {
  if (!model.is_object()) {
    error = "expected an object with \"positions\" and \"indices\", got " +
            MemberReader::describe(model);
    return std::nullopt;
  }
  for (const auto& [key, value] : model.items()) {
    (void)value;
    // Names that start with an underscore pass unread, so a file can carry extra members such as
    // "_note".
    if (key != "positions" && key != "indices" && key != "colors" && key != "normals" &&
        key.rfind('_', 0) != 0) {
      error = key + ": unknown member (expected positions, indices, colors or normals)";
      return std::nullopt;
    }
  }
  std::vector<float> positions, normals, colors, indexValues;
  if (!model.contains("positions")) {
    error = "positions: required";
    return std::nullopt;
  }
  if (!readNumbers(model, "positions", 3, positions, error) ||
      !readNumbers(model, "normals", 3, normals, error) ||
      !readNumbers(model, "colors", 3, colors, error) ||
      !readNumbers(model, "indices", 3, indexValues, error)) {
    return std::nullopt;
  }
  const size_t vertices = positions.size() / 3;
  if (!normals.empty() && normals.size() != positions.size()) {
    error = "normals: expected one normal per position, got " + std::to_string(normals.size() / 3) +
            " for " + std::to_string(vertices);
    return std::nullopt;
  }
  if (!colors.empty() && colors.size() != positions.size()) {
    error = "colors: expected one colour per position, got " + std::to_string(colors.size() / 3) +
            " for " + std::to_string(vertices);
    return std::nullopt;
  }
  // Without indices the positions are taken three by three.
  std::vector<uint32_t> indices;
  if (model.contains("indices")) {
    for (float f : indexValues) {
      // Indices were read as floats, so a round trip through an integer finds fractions: 2.5
      // becomes 2 and differs. With 4 vertices, 3 is the highest index accepted.
      if (f < 0 || f != static_cast<float>(static_cast<uint32_t>(f)) || f >= vertices) {
        error = "indices: expected whole numbers below " + std::to_string(vertices) + ", got " +
                std::to_string(f);
        return std::nullopt;
      }
      indices.push_back(static_cast<uint32_t>(f));
    }
  } else {
    if (vertices % 3 != 0) {
      error = "positions: without indices, expected three vertices per triangle";
      return std::nullopt;
    }
    for (uint32_t i = 0; i < vertices; ++i)
      indices.push_back(i);
  }
  // Also catches an empty positions array, whose vertex count of 0 passes the multiple-of-three
  // check above.
  if (indices.empty()) {
    error = "indices: expected at least one triangle";
    return std::nullopt;
  }

  auto vec = [](const std::vector<float>& v, size_t i) {
    return Vec3{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]};
  };
  MeshData mesh;
  if (normals.empty()) {
    // Corners are expanded through the indices, so a quad of 4 vertices and 6 indices becomes 6
    // separate vertices, each with its own triangle's normal.
    std::vector<Vec3> corners, cornerColors;
    for (uint32_t i : indices) {
      corners.push_back(vec(positions, i));
      cornerColors.push_back(colors.empty() ? Vec3{1, 1, 1} : vec(colors, i));
    }
    mesh = flatShaded(corners, &cornerColors);
  } else {
    mesh.positions = std::move(positions);
    mesh.normals = std::move(normals);
    // Sized from mesh.positions because positions has just been moved from; three times 1.0 is
    // white.
    mesh.colors = colors.empty() ? std::vector<float>(mesh.positions.size(), 1.0f) : colors;
    mesh.indices = std::move(indices);
    mesh.computeBounds();
  }
  // Set after the branches, since assigning flatShaded's result replaces the whole mesh.
  mesh.doubleSided = true;
  return mesh;
}

void MeshData::computeBounds() {
  // Without vertices the loop below would leave the infinite start values in the box.
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3{};
    return;
  }
  const float inf = std::numeric_limits<float>::infinity();
  boundsMin = {inf, inf, inf};
  boundsMax = {-inf, -inf, -inf};
  for (size_t i = 0; i < vertexCount(); ++i) {
    boundsMin = Vec3::min(boundsMin, position(i));
    boundsMax = Vec3::max(boundsMax, position(i));
  }
}

}  // namespace engine
