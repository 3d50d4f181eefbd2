#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialParameters.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Parameter names game code and templates write.
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmission = "_Emission";
constexpr std::string_view kBeamColor = "Color_FC274A9D";
constexpr std::string_view kMaskActive = "_MaskActive";
constexpr std::string_view kBeamPattern = "_Pattern";
constexpr std::string_view kWaterColor = "Color_5D7B3AA";
constexpr std::string_view kWaveX = "Vector1_17F67AFD";
constexpr std::string_view kWaveZ = "Vector1_ECC359FA";
constexpr std::string_view kWaveAmplitude = "_WaveAmplitude";
constexpr std::string_view kBurnStart = "_Vector1_StartTime";
constexpr std::string_view kNoiseAmount = "NoiseAmount";
constexpr std::string_view kNoiseSpeed = "NoiseSpeed";
constexpr std::string_view kTopColor = "_TopColor";
constexpr std::string_view kBottomColor = "_BottomColor";
constexpr std::string_view kFlickerSpeed = "_FlickerSpeed";

// A burn that never started: far enough in the past-less future to read as "none".
constexpr float kNoBurn = -1e6f;

// Looks a parameter up: the nearest MaterialParameters, then the mesh's own.
struct Material {
  // Null when neither the node nor a parent has overrides. Only the nearest set is asked: a name
  // missing there goes on to the mesh's own parameters, not to overrides further up.
  const MaterialParameters* overrides;
  const MeshRenderer& mesh;

  float number(std::string_view name, float fallback) const {
    if (overrides) {
      if (auto f = overrides->GetFloat(name)) return *f;
      // A parameter set as a whole number works as well: 1 reads as 1.0.
      if (auto i = overrides->GetInt(name)) return static_cast<float>(*i);
    }
    const auto it = mesh.floatParams.find(name);
    return it != mesh.floatParams.end() ? it->second : fallback;
  }
  Color color(std::string_view name, Color fallback) const {
    if (overrides) {
      if (auto c = overrides->GetColor(name)) return *c;
    }
    const auto it = mesh.colorParams.find(name);
    return it != mesh.colorParams.end() ? it->second : fallback;
  }
};

void put(float* out, Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Writes three floats and leaves a fourth, if there is one, as it was.
void put(float* out, Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// For c from 0 to 2 this is the local axis as it lies in the world, and its length is the node's
// scale along that axis.
Vec3 column(const Mat4& m, int c) {
  return {m.m[c][0], m.m[c][1], m.m[c][2]};
}

}  // namespace

void RenderQueue::build(Scene& scene, const Camera* camera, MeshLibrary& meshes) {
  environment_ = EnvironmentSettings{};
  environmentFound_ = false;
  batches_.clear();
  shadowBatches_.clear();
  solidLines_.clear();
  glowLines_.clear();
  particles_.clear();
  // A box turned inside out, min above max, stands for "no shadow caster yet"; addMesh() tests for
  // it through hasBounds().
  boundsMin_ = {1, 1, 1};
  boundsMax_ = {-1, -1, -1};
  if (const Clock* clock = scene.service<Clock>()) time_ = static_cast<float>(clock->time());
  // Taken from the scene only while the library has no root, so a root set earlier stays.
  if (!meshes.hasResourceRoot()) {
    if (const Resources* res = scene.service<Resources>()) meshes.setResourceRoot(res->root());
  }

  // The environment lights the scene even when there is nothing to see.
  for (Node* root : scene.roots()) {
    for (Environment* env : root->getComponentsInChildren<Environment>()) {
      // The first active one in root order wins and the rest are ignored. With none, the defaults
      // set above stay.
      if (!env->isActiveAndEnabled()) continue;
      environment_ = env->settings;
      environmentFound_ = true;
      break;
    }
    if (environmentFound_) break;
  }
  // The lists are already empty here, so a scene without a camera leaves nothing of the last frame
  // behind.
  if (!camera) return;
  for (size_t i = 0; i < scene.rootCount(); ++i)
    visit(*scene.root(i), *camera, meshes);

  // Opaque first, then blended; within a blend mode keep the scene's order.
  std::stable_sort(batches_.begin(), batches_.end(), [](const MeshBatch& a, const MeshBatch& b) {
    // Relies on the numeric order of the BlendMode values; reordering them would change the draw
    // order.
    return static_cast<int>(a.blend) < static_cast<int>(b.blend);
  });
}

void RenderQueue::visit(Node& node, const Camera& camera, MeshLibrary& meshes) {
  // Leaves out the whole subtree, not just this node.
  if (!node.activeInHierarchy()) return;
  for (size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.component(i);
    if (!c->enabled()) continue;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
      if (mesh->visible) addMesh(node, *mesh, meshes);
    } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
      addLine(node, *line, camera.node() ? camera.node()->position() : Vec3{});
    } else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
      // Every particle in a system shares the camera's right and up axes, so the squares lie
      // parallel to the view plane.
      const Quat r = camera.node() ? camera.node()->rotation() : Quat{};
      addParticles(*system, r.rotate(Vec3::right()), r.rotate(Vec3::up()));
    }
  }
  for (size_t i = 0; i < node.childCount(); ++i)
    visit(*node.child(i), camera, meshes);
}

void RenderQueue::addMesh(Node& node, const MeshRenderer& renderer, MeshLibrary& meshes) {
  const MeshData* mesh = meshes.find(renderer.mesh);
  if (!mesh || mesh->triangleCount() == 0) return;
  const Material mat{node.getComponentInParent<MaterialParameters>(), renderer};
  const ShaderKind kind = renderer.shader;
  const Mat4& model = node.localToWorld();

  InstanceData inst{};
  std::copy(model.data(), model.data() + 16, inst.model);
  Color color = mat.color(kColor, renderer.color);
  Color color2 = color;
  inst.params[0] = mat.number(kEmission, renderer.emission);
  inst.params[1] = renderer.receiveShadows ? 1.0f : 0.0f;
  switch (kind) {
    case ShaderKind::Lit:
    case ShaderKind::Unlit:
      inst.params[2] = mat.number(kBurnStart, kNoBurn);
      inst.params[3] = mat.number(kNoiseAmount, 0);
      inst.params2[0] = mat.number(kNoiseSpeed, 1);
      break;
    case ShaderKind::Beam:
    case ShaderKind::Glow: {
      color = mat.color(kBeamColor, color);
      inst.params[2] = mat.number(kMaskActive, 0);
      inst.params[3] = mat.number(kBeamPattern, 0);
      // The beam fades along its longest side, the way it was stretched.
      int axis = 0;
      float longest = -1;
      for (int a = 0; a < 3; ++a) {
        const float len = column(model, a).length() * (mesh->boundsMax[a] - mesh->boundsMin[a]);
        if (len > longest) {
          longest = len;
          axis = a;
        }
      }
      inst.params2[0] = static_cast<float>(axis);
      inst.params2[1] = mesh->boundsMin[axis];
      inst.params2[2] = std::max(1e-6f, mesh->boundsMax[axis] - mesh->boundsMin[axis]);
      break;
    }
    case ShaderKind::Water:
      color = mat.color(kWaterColor, color);
      inst.params[2] = mat.number(kWaveX, 0);
      inst.params[3] = mat.number(kWaveZ, 0);
      inst.params2[0] = mat.number(kWaveAmplitude, 0.04f);
      break;
    case ShaderKind::Ground:
      color = mat.color(kTopColor, color);
      color2 = mat.color(kBottomColor,
                         Color{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a});
      break;
    case ShaderKind::Fire:
      color2 = mat.color(kBottomColor, Color::hex(0xE0451B));
      inst.params[2] = mat.number(kFlickerSpeed, 10);
      break;
  }
  put(inst.color, color);
  put(inst.color2, color2);
  // A per-object phase keeps neighbouring flames and shimmers apart.
  inst.params2[3] = static_cast<float>(node.instanceId() % 97) * 0.61f;

  BlendMode blend = BlendMode::Opaque;
  if (isAdditive(kind)) {
    blend = BlendMode::Additive;
  } else if (color.a < 0.999f) {
    blend = BlendMode::Alpha;
  }

  auto batchFor = [](std::vector<MeshBatch>& list, const MeshData* m, ShaderKind k, BlendMode b,
                     bool over) -> MeshBatch& {
    for (MeshBatch& batch : list) {
      if (batch.mesh == m && batch.shader == k && batch.blend == b && batch.overInterface == over)
        return batch;
    }
    list.push_back({m, k, b, {}, over});
    return list.back();
  };
  batchFor(batches_, mesh, kind, blend, renderer.overInterface).instances.push_back(inst);

  // Only shadow casters size the shadow map: a huge backdrop that merely
  // receives must not spread its texels thin.
  if (blend != BlendMode::Opaque || !renderer.castShadows || kind == ShaderKind::Water) return;
  batchFor(shadowBatches_, mesh, ShaderKind::Lit, BlendMode::Opaque, false)
      .instances.push_back(inst);
  // World box of the mesh's box, for the shadow map's reach.
  Vec3 centre = model.transformPoint((mesh->boundsMin + mesh->boundsMax) * 0.5f);
  Vec3 half = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
  Vec3 extent{};
  for (int a = 0; a < 3; ++a) {
    const Vec3 col = column(model, a) * half[a];
    extent += Vec3{std::abs(col.x), std::abs(col.y), std::abs(col.z)};
  }
  if (!hasBounds()) {
    boundsMin_ = centre - extent;
    boundsMax_ = centre + extent;
  } else {
    boundsMin_ = Vec3::min(boundsMin_, centre - extent);
    boundsMax_ = Vec3::max(boundsMax_, centre + extent);
  }
}

void RenderQueue::addLine(Node& node, const LineRenderer& line, Vec3 cameraPos) {
  const auto& points = line.points();
  // Two points are also what keeps `last` below from being 0, as it is a divisor.
  if (points.size() < 2 || !(line.width > 0)) return;
  std::vector<Vec3> world;
  world.reserve(points.size());
  for (Vec3 p : points)
    world.push_back(line.worldSpace ? p : node.transformPoint(p));
  const bool glow = line.shader == ShaderKind::Glow;
  auto& out = glow ? glowLines_ : solidLines_;
  const float shape = glow ? 1.0f : 0.0f;
  const float last = static_cast<float>(world.size() - 1);
  for (size_t i = 0; i + 1 < world.size(); ++i) {
    const Vec3 a = world[i], b = world[i + 1];
    const Vec3 mid = (a + b) * 0.5f;
    // At right angles to both the segment and the line of sight, so the ribbon turns its flat side
    // to the camera. It is worked out per segment, so neighbours don't share edges at a bend.
    Vec3 side = Vec3::cross(b - a, cameraPos - mid).normalized() * (line.width * 0.5f);
    // A segment with no length, or one pointing straight at the camera, has no sideways direction
    // to widen along.
    if (side.sqrLength() == 0) continue;
    // Counted by point, not by distance: the middle of three points is at 0.5 however uneven the
    // gaps.
    const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
    const Color ca = Color::lerp(line.color, line.endColor, ta);
    const Color cb = Color::lerp(line.color, line.endColor, tb);
    auto vertex = [&](Vec3 p, Color c, float u, float v) {
      FxVertex fx{};
      put(fx.position, p);
      put(fx.color, c);
      fx.uv[0] = u;
      fx.uv[1] = v;
      fx.shape = shape;
      out.push_back(fx);
    };
    // Two triangles per segment, with u running along the whole line and v across its width.
    vertex(a - side, ca, ta, 0);
    vertex(b - side, cb, tb, 0);
    vertex(b + side, cb, tb, 1);
    vertex(a - side, ca, ta, 0);
    vertex(b + side, cb, tb, 1);
    vertex(a + side, ca, ta, 1);
  }
}

void RenderQueue::addParticles(const ParticleSystem& system, Vec3 right, Vec3 up) {
  for (const auto& p : system.particles()) {
    const float half = system.sizeOf(p) * 0.5f;
    // Size can shrink to 0 with age, and such a particle would only add empty triangles.
    if (!(half > 0)) continue;
    const Color c = system.colorOf(p);
    const Vec3 r = right * half, u = up * half;
    const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                             p.position - r + u};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      FxVertex fx{};
      put(fx.position, corners[k]);
      put(fx.color, c);
      fx.uv[0] = uvs[k][0];
      fx.uv[1] = uvs[k][1];
      // Sets particles apart from solid lines (0) and glowing lines (1), which use the same vertex
      // type.
      fx.shape = 2;
      particles_.push_back(fx);
    }
  }
}

int RenderQueue::uiDrawCalls(const UiDrawList& ui) {
  int calls = 0;
  int texture = -1;
  for (const UiQuad& q : ui.quads) {
    // Only neighbouring quads with the same texture share a call: textures 1, 1, 2, 1 cost three.
    // The test for 0 makes the first quad count even if its texture is -1.
    if (calls == 0 || q.texture != texture) {
      ++calls;
      texture = q.texture;
    }
  }
  return calls;
}

int RenderQueue::plannedDrawCalls(const UiDrawList* ui) const {
  int calls = 1;  // sky
  calls += static_cast<int>(shadowBatches_.size() + batches_.size());
  // Each list that isn't empty counts as one call, however many lines or particle systems fed it.
  calls += !solidLines_.empty() + !glowLines_.empty() + !particles_.empty();
  if (ui) calls += uiDrawCalls(*ui);
  return calls;
}

long RenderQueue::plannedTriangles(const UiDrawList* ui) const {
  // The sky's share, matching the call counted for it in plannedDrawCalls().
  long triangles = 1;
  // An opaque shadow caster is in both lists and so counts twice, once per pass.
  for (const auto* list : {&batches_, &shadowBatches_}) {
    for (const MeshBatch& b : *list)
      triangles += static_cast<long>(b.mesh->triangleCount() * b.instances.size());
  }
  // These lists hold loose vertices, three to a triangle: a line of three points normally gives 12
  // vertices, or 4 triangles.
  triangles += static_cast<long>((solidLines_.size() + glowLines_.size() + particles_.size()) / 3);
  if (ui) triangles += static_cast<long>(ui->quads.size() * 2);
  return triangles;
}

}  // namespace engine
