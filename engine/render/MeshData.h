#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

// Triangles on the CPU, ready to upload: positions, normals and vertex
// colours (three floats each per vertex) and indices. Primitives and models
// are flat shaded, so every triangle has its own three vertices.
struct MeshData {
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> colors;
  std::vector<uint32_t> indices;
  // Open shapes (plane, quad) and models of unknown winding draw both sides.
  bool doubleSided = false;
  Vec3 boundsMin{};
  Vec3 boundsMax{};

  size_t vertexCount() const { return positions.size() / 3; }
  size_t triangleCount() const { return indices.size() / 3; }
  Vec3 position(size_t vertex) const {
    return {positions[vertex * 3], positions[vertex * 3 + 1], positions[vertex * 3 + 2]};
  }
  Vec3 normal(size_t vertex) const {
    return {normals[vertex * 3], normals[vertex * 3 + 1], normals[vertex * 3 + 2]};
  }

  // Unshared triangles with face normals from their winding: a triangle
  // a, b, c faces along cross(b - a, c - a). Degenerate triangles are dropped.
  static MeshData flatShaded(const std::vector<Vec3>& corners, const std::vector<Vec3>* colors);

  // A model file: {"positions": [x, y, z, ...], "indices": [...], "colors":
  // [r, g, b, ...] optional, "normals": [...] optional}. nullopt with `error`
  // naming the member when it is malformed.
  static std::optional<MeshData> fromModel(const nlohmann::json& model, std::string& error);

  void computeBounds();
};

}  // namespace engine
