#include "engine/render/RenderComponents.h"

#include <nlohmann/json.hpp>

#include "engine/render/Environment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/internal/Primitives.h"
#include "engine/resources/MemberReader.h"
#include "engine/resources/ResourceRoot.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Accepts a primitive's exact name or a path under the model prefix; the prefix alone is too short
// to pass. The model is not looked up here, and RenderQueue skips a renderer whose mesh it can't
// find.
bool isMeshName(const std::string& name) {
  for (const auto& p : Primitives::names()) {
    if (p == name) return true;
  }
  const auto prefix = MeshLibrary::kModelPrefix;
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         ResourceRoot::isValidPath(name);
}

// Leaves `out` at the caller's default when there is no "shader" member. `expected` only words the
// error: it does not narrow the accepted kinds, so a caller that takes fewer must check the result
// itself.
bool readShader(MemberReader& r, const nlohmann::json& members, ShaderKind& out,
                std::string_view expected) {
  std::string name;
  r.read("shader", name);
  if (!r.ok() || !members.contains("shader")) return r.ok();
  if (auto kind = shaderKindFromName(name)) {
    out = *kind;
  } else {
    r.fail("shader", expected);
  }
  return r.ok();
}

// "params": {"<name>": number or colour}. A bad entry's error, naming it
// ("params.Glow: expected ..."), lands in `nestedError`.
void readParams(MemberReader& r, const nlohmann::json& members, MeshRenderer& mesh,
                std::string& nestedError) {
  const auto it = members.find("params");
  if (!r.ok() || it == members.end()) return;
  if (!it->is_object()) {
    r.fail("params", "an object of parameter names to numbers or colours");
    return;
  }
  // A second reader over the nested object, given the outer path so that its errors name the full
  // member. Its failure does not reach `r`, which is why the error travels back separately.
  MemberReader params(*it, r.path("params"));
  for (const auto& [name, value] : it->items()) {
    if (value.is_number()) {
      float f = 0;
      // The value is stored even if this read fails; the caller drops the whole temporary once it
      // sees the nested error.
      params.read(name, f);
      mesh.floatParams[name] = f;
    } else {
      Color c;
      params.read(name, c);
      mesh.colorParams[name] = c;
    }
  }
  if (!params.ok()) nestedError = params.error();
}

// Checked once per template; each copy then only adds the component.
bool prepareMeshRenderer(const nlohmann::json& members, ComponentRegistry::Apply& apply,
                         std::string& error) {
  MeshRenderer tmp;
  MemberReader r = MemberReader::component(members);
  r.read("mesh", tmp.mesh)
      .read("color", tmp.color)
      .read("emission", tmp.emission)
      .read("castShadows", tmp.castShadows)
      .read("receiveShadows", tmp.receiveShadows)
      .read("visible", tmp.visible)
      .allow({"params"});
  // Tests the name that will be used, whether written in the template or left at the default.
  if (r.ok() && !isMeshName(tmp.mesh)) {
    r.fail("mesh",
           "a primitive (cube, sphere, cylinder, cone, plane, quad, torus, ring, star, "
           "wedge, hexagon, capsule, diamond, drop, leaf) or \"models/<name>\"");
  }
  if (r.ok() && !(tmp.emission >= 0 && tmp.emission <= 1)) r.fail("emission", "a number in 0..1");
  readShader(r, members, tmp.shader, "lit, unlit, beam, water, ground, fire or glow");
  std::string nestedError;
  readParams(r, members, tmp, nestedError);
  // The outer reader's error wins; a nested one is reported only when the rest was accepted.
  if (!r.finish(error)) return false;
  if (!nestedError.empty()) {
    error = nestedError;
    return false;
  }
  // Owns everything it needs, since the JSON and the temporary may be gone when it runs. The name
  // and parameter maps are moved in here, then copied out to each component, so the function can
  // run again for the next node.
  apply = [name = std::move(tmp.mesh), color = tmp.color, shader = tmp.shader,
           emission = tmp.emission, floats = std::move(tmp.floatParams),
           colors = std::move(tmp.colorParams), cast = tmp.castShadows,
           receive = tmp.receiveShadows, visible = tmp.visible](Node& node, std::string&) {
    auto* mesh = node.addComponent<MeshRenderer>();
    mesh->mesh = name;
    mesh->color = color;
    mesh->shader = shader;
    mesh->emission = emission;
    mesh->floatParams = floats;
    mesh->colorParams = colors;
    mesh->castShadows = cast;
    mesh->receiveShadows = receive;
    mesh->visible = visible;
    return true;
  };
  return true;
}

bool readLineRenderer(Node& node, const nlohmann::json& members, std::string& error) {
  float width = 0.05f;
  Color color = Color::white();
  bool worldSpace = false;
  ShaderKind shader = ShaderKind::Unlit;
  std::vector<Vec3> points;
  MemberReader r = MemberReader::component(members);
  r.read("width", width).read("color", color).read("worldSpace", worldSpace);
  // Starts as the colour just read, so "color" must be read before "endColor" for a one-colour
  // line to work.
  Color endColor = color;
  r.read("endColor", endColor);
  // A width of 0 is accepted, and RenderQueue then draws nothing for the line.
  if (r.ok() && !(width >= 0)) r.fail("width", "a width of 0 or more");
  readShader(r, members, shader, "unlit or glow");
  // readShader() takes every kind it can name, so "water" gets past it and is turned down here.
  if (r.ok() && shader != ShaderKind::Unlit && shader != ShaderKind::Glow) {
    r.fail("shader", "unlit or glow");
  }
  if (const nlohmann::json* list = r.readArray("points", "an array of [x, y, z] points")) {
    for (const auto& p : *list) {
      // The size is tested before the elements are touched, so a short entry such as [1, 2] fails
      // without reading a third one.
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
          !p[2].is_number()) {
        r.fail("points", "an array of [x, y, z] points");
        break;
      }
      points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
  }
  if (!r.finish(error)) return false;
  auto* line = node.addComponent<LineRenderer>();
  line->width = width;
  line->color = color;
  line->endColor = endColor;
  line->worldSpace = worldSpace;
  line->shader = shader;
  line->setPoints(std::move(points));
  return true;
}

// A number n (n to n) or [min, max].
void readRange(MemberReader& r, const nlohmann::json& members, std::string_view member, Vec2& out) {
  // A single 5 becomes {5, 5}; for speed, ParticleSystem then uses exactly 5 without a random
  // draw. Anything else is left to the reader as a pair.
  const auto it = members.find(member);
  if (it != members.end() && it->is_number()) {
    float v = 0;
    r.read(member, v);
    out = {v, v};
  } else {
    r.read(member, out);
  }
}

bool prepareParticleSystem(const nlohmann::json& members, ComponentRegistry::Apply& apply,
                           std::string& error) {
  ParticleSettings s;
  std::string shape = "sphere";
  int seed = 1;
  MemberReader r = MemberReader::component(members);
  r.read("rate", s.rate)
      .read("burst", s.burst, 0, 100000)
      .read("lifetime", s.lifetime)
      .read("duration", s.duration)
      .read("gravity", s.gravity)
      .read("shape", shape)
      .read("spread", s.spread)
      .read("loop", s.loop)
      .read("playOnAwake", s.playOnAwake)
      .read("maxParticles", s.maxParticles, 0, 100000)
      .read("seed", seed)
      .allow({"color"});
  readRange(r, members, "speed", s.speed);
  readRange(r, members, "size", s.size);
  std::string nestedError;
  if (r.ok() && members.contains("color")) {
    // The first element tells the forms apart: a string or an array there means two colours, while
    // a number means one colour written as components.
    const auto& c = members["color"];
    // [start, end] where each is a colour, or one colour for both.
    const bool pair = c.is_array() && c.size() == 2 && (c[0].is_string() || c[0].is_array());
    if (pair) {
      // The two ends are wrapped in an object so that the reader can fetch them by name and report
      // errors under the "color" path.
      const nlohmann::json ends{{"start", c[0]}, {"end", c[1]}};
      MemberReader cr(ends, r.path("color"));
      cr.read("start", s.startColor).read("end", s.endColor);
      if (!cr.ok()) nestedError = cr.error();
    } else {
      r.read("color", s.startColor);
      // Without this the end colour would keep its default, which fades to transparent.
      s.endColor = s.startColor;
    }
  }
  // Rejects what the ParticleSystem constructor would otherwise clamp in silence, such as a rate
  // of -5 becoming 0. A duration of 0.001 passes and is still raised to 0.01 there.
  if (r.ok() && !(s.rate >= 0)) r.fail("rate", "particles per second, 0 or more");
  if (r.ok() && !(s.lifetime > 0)) r.fail("lifetime", "seconds, more than 0");
  if (r.ok() && !(s.duration > 0)) r.fail("duration", "seconds, more than 0");
  if (r.ok()) {
    if (shape == "sphere") {
      s.shape = EmitShape::Sphere;
    } else if (shape == "cone") {
      s.shape = EmitShape::Cone;
    } else if (shape == "point") {
      s.shape = EmitShape::Point;
    } else {
      r.fail("shape", "sphere, cone or point");
    }
  }
  // Negative seeds wrap around: -1 becomes 4294967295.
  s.seed = static_cast<uint32_t>(seed);
  if (!r.finish(error)) return false;
  if (!nestedError.empty()) {
    error = nestedError;
    return false;
  }
  // Copies made from one template share the seed, so under equal steps they draw the same random
  // sequence.
  apply = [s](Node& node, std::string&) {
    node.addComponent<ParticleSystem>(s);
    return true;
  };
  return true;
}

bool readEnvironment(Node& node, const nlohmann::json& members, std::string& error) {
  EnvironmentSettings s;
  MemberReader r = MemberReader::component(members);
  r.read("skyTop", s.skyTop)
      .read("skyBottom", s.skyBottom)
      .read("ambient", s.ambient)
      .read("sunColor", s.sunColor)
      .read("sunDirection", s.sunDirection)
      .read("sunIntensity", s.sunIntensity)
      .read("fogColor", s.fogColor)
      .read("fogStart", s.fogStart)
      .read("fogEnd", s.fogEnd)
      .read("shadowStrength", s.shadowStrength);
  // Fog follows the sky unless told otherwise.
  if (!members.contains("fogColor")) s.fogColor = s.skyBottom;
  // The limit is on the squared length, so directions shorter than 0.0001 count as zero.
  if (r.ok() && s.sunDirection.sqrLength() < 1e-8f) r.fail("sunDirection", "a non-zero direction");
  if (r.ok() && !(s.sunIntensity >= 0)) r.fail("sunIntensity", "a number, 0 or more");
  // Equal distances fail too, so the fog range has a length above zero.
  if (r.ok() && !(s.fogEnd > s.fogStart)) r.fail("fogEnd", "a distance beyond fogStart");
  if (r.ok() && !(s.shadowStrength >= 0 && s.shadowStrength <= 1)) {
    r.fail("shadowStrength", "a number in 0..1");
  }
  if (!r.finish(error)) return false;
  node.addComponent<Environment>()->settings = s;
  return true;
}

}  // namespace

// The names are the component names that templates use. The factory entries return an apply
// function, the plain ones add their component directly.
void registerRenderComponents(ComponentRegistry& registry) {
  registry.addFactory("MeshRenderer", prepareMeshRenderer);
  registry.add("LineRenderer", readLineRenderer);
  registry.addFactory("ParticleSystem", prepareParticleSystem);
  registry.add("Environment", readEnvironment);
}

}  // namespace engine
