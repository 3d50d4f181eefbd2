#pragma once

#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Camera;
class LineRenderer;
class MeshLibrary;
class MeshRenderer;
class ParticleSystem;
class Node;
class Scene;
class UiDrawList;

enum class BlendMode { Opaque, Alpha, Additive };

// What one drawn copy of a mesh carries to the GPU: 32 floats. The meaning of
// params/params2 past the first two depends on the look (docs/rendering.md):
// params.x emission, params.y receives shadows (0/1).
struct InstanceData {
  float model[16];
  float color[4];
  float color2[4];
  float params[4];
  float params2[4];
};

// Every copy of one mesh drawn with one look and blend mode: one draw call.
struct MeshBatch {
  const MeshData* mesh = nullptr;
  ShaderKind shader = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  std::vector<InstanceData> instances;
  bool overInterface = false;
};

// Lines and particles, built on the CPU each frame as camera-facing quads.
struct FxVertex {
  float position[3];
  float color[4];
  // x along the strip or across the sprite, y across; 0..1.
  float uv[2];
  // 0: hard-edged line, 1: soft glowing line, 2: round soft particle.
  float shape;
};

// The frame's drawing, gathered from the scene without GL so the GL and the
// null renderer batch alike and headless tests can count draw calls.
class RenderQueue {
 public:
  // Without a camera only the environment is gathered.
  void build(Scene& scene, const Camera* camera, MeshLibrary& meshes);

  const EnvironmentSettings& environment() const { return environment_; }
  // Opaque batches first, then alpha-blended, then additive.
  const std::vector<MeshBatch>& batches() const { return batches_; }
  // Shadow casters grouped by mesh alone (the depth pass has one look).
  const std::vector<MeshBatch>& shadowBatches() const { return shadowBatches_; }
  const std::vector<FxVertex>& solidLines() const { return solidLines_; }
  const std::vector<FxVertex>& glowLines() const { return glowLines_; }
  const std::vector<FxVertex>& particles() const { return particles_; }
  // World box around every shadow caster, for fitting the shadow map.
  bool hasBounds() const { return boundsMin_.x <= boundsMax_.x; }
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  // Scene time in seconds (the scene's Clock, when it has one).
  float time() const { return time_; }

  // What drawing this content and `ui` costs: sky, shadow pass, batches,
  // lines, particles, interface runs.
  int plannedDrawCalls(const UiDrawList* ui) const;
  long plannedTriangles(const UiDrawList* ui) const;
  // One draw per run of consecutive quads sharing a texture.
  static int uiDrawCalls(const UiDrawList& ui);

 private:
  void visit(Node& node, const Camera& camera, MeshLibrary& meshes);
  void addMesh(Node& node, const MeshRenderer& mesh, MeshLibrary& meshes);
  void addLine(Node& node, const LineRenderer& line, Vec3 cameraPos);
  void addParticles(const ParticleSystem& system, Vec3 right, Vec3 up);

  EnvironmentSettings environment_;
  bool environmentFound_ = false;
  std::vector<MeshBatch> batches_;
  std::vector<MeshBatch> shadowBatches_;
  std::vector<FxVertex> solidLines_, glowLines_, particles_;
  Vec3 boundsMin_{1, 1, 1}, boundsMax_{-1, -1, -1};
  float time_ = 0;
};

}  // namespace engine
