#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/internal/GlShaderSources.h"
#include "engine/render/internal/ImageFilter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Approximates sRGB decoding with a 2.2 power, so 0.5 becomes about 0.22. Negative channels are
// raised to 0 first because pow of a negative base with a fractional exponent gives NaN; values
// above 1 pass through unclamped.
Vec3 linear(Color c) {
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
          std::pow(std::max(c.b, 0.0f), 2.2f)};
}

// Returns 0 on failure with the driver's log in error, cut to what fits in 2048 bytes. The failed
// shader is already deleted, so the caller has only its earlier objects to clean up.
GLuint compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint okay = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &okay);
  if (!okay) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// A linked program and its uniform locations, looked up once by name.
struct Program {
  // Stays 0 until link() creates the program, and glDeleteProgram ignores 0, so an unbuilt Program
  // can be destroyed like a built one.
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;

  // Caches the -1 that GL returns for a name the program does not use as well. The glUniform calls
  // ignore -1, so the same uniforms can be set on every mesh kind even where one of them has been
  // dropped.
  GLint at(const char* name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
    return it->second;
  }
  // The glUniform calls write to the program in use, so glUseProgram has to come before any set().
  void set(const char* name, float v) { glUniform1f(at(name), v); }
  void set(const char* name, Vec3 v) { glUniform3f(at(name), v.x, v.y, v.z); }
  void set(const char* name, float x, float y) { glUniform2f(at(name), x, y); }
  void set(const char* name, const Mat4& m) { glUniformMatrix4fv(at(name), 1, GL_FALSE, m.data()); }
};

bool link(Program& program, const char* vertex, const char* fragment, const std::string& defines,
          std::string& error) {
  // The #version directive must be the first line of a GLSL ES 3 source, so the defines go after
  // it and the shader texts must not carry their own.
  const std::string head = "#version 300 es\n" + defines + "precision highp float;\n";
  GLuint vs = compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program.id = glCreateProgram();
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
  // Attached shaders are only marked for deletion here; GL frees them together with the program,
  // so nothing else has to keep their names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint okay = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &okay);
  if (!okay) {
    char log[2048] = {};
    glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    // The id is left set on a failed link, and the Gl destructor deletes it with the others.
    return false;
  }
  return true;
}

// Buffers and vertex array for one MeshData. indexCount is kept because drawing no longer looks at
// the index list itself.
struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

// The uploaded state of one interface picture. Version and size are compared with the incoming
// picture to decide whether it must be uploaded again.
struct UiTextureSlot {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

// Light matrix looking along the sun's travel, fitted around the scene's box.
Mat4 sunMatrix(Vec3 travel, Vec3 boxMin, Vec3 boxMax) {
  const Vec3 f = travel.normalized();
  const Vec3 centre = (boxMin + boxMax) * 0.5f;
  // Half the box's diagonal is the radius of a sphere around it, so the fit holds for any sun
  // direction. A box from (-3, 0, -4) to (3, 0, 4) has a diagonal of 10 and a radius of 5. The
  // lower limit keeps 1 / radius finite for a point-sized box; above 40 the map covers only the
  // middle of the scene.
  const float radius = std::clamp((boxMax - boxMin).length() * 0.5f, 0.5f, 40.0f);
  // A nearly vertical sun is almost parallel to the up vector, and their cross product would be
  // close to zero and give no usable right axis.
  const Vec3 upHint = std::abs(f.y) > 0.99f ? Vec3::forward() : Vec3::up();
  const Vec3 r = Vec3::cross(upHint, f).normalized();
  const Vec3 u = Vec3::cross(f, r);
  // One unit outside the sphere, so the whole sphere lies in front of the near plane. With radius
  // 5 the eye is 6 back from the centre and the casters fall between depths 1 and 11.
  const Vec3 eye = centre - f * (radius + 1);
  Mat4 view;
  const Vec3 axes[3] = {r, u, f};
  for (int row = 0; row < 3; ++row) {
    // Matrices are indexed column first: each axis fills a row across the first three columns, and
    // the fourth column moves the eye to the origin.
    view.m[0][row] = axes[row].x;
    view.m[1][row] = axes[row].y;
    view.m[2][row] = axes[row].z;
    view.m[3][row] = -Vec3::dot(axes[row], eye);
  }
  // Depth reaches well past the casters so receivers below them (a backdrop
  // far beneath the board) still compare.
  const float zNear = 0.01f, zFar = 2 * radius + 60;
  // Orthographic, mapping x and y from -radius..radius and depth from zNear..zFar to -1..1. Depth
  // grows forward here, hence the positive m[2][2]. With radius 5, zFar is 70.
  Mat4 proj;
  proj.m[0][0] = 1 / radius;
  proj.m[1][1] = 1 / radius;
  proj.m[2][2] = 2 / (zFar - zNear);
  proj.m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return proj * view;
}

// The camera's projection at the renderer's own aspect, since the camera is
// read-only here and its viewport may lag a resize.
Mat4 projectionOf(const Camera& camera, float aspect) {
  if (camera.orthographic()) {
    // The orthographic size is half the visible height: size 5 at aspect 2 shows 10 units
    // vertically and 20 horizontally.
    const float h = camera.orthographicSize(), w = h * aspect;
    const float n = camera.nearClip(), f = camera.farClip();
    Mat4 r;
    r.m[0][0] = 1 / w;
    r.m[1][1] = 1 / h;
    r.m[2][2] = 2 / (f - n);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
  }
  return Mat4::perspective(camera.fieldOfView(), aspect, camera.nearClip(), camera.farClip());
}

}  // namespace

struct GlRenderer::Gl {
  Program mesh[kShaderKindCount];
  Program shadow, sky, fx, ui, presentProgram;
  // Keyed by the address of the mesh and filled once. A MeshData must therefore keep its address
  // and contents while it is drawn, since later edits to it are not uploaded.
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint fxVao = 0, fxBuffer = 0;
  GLuint uiVao = 0, uiBuffer = 0;
  GLuint whiteTexture = 0;
  std::unordered_map<int, UiTextureSlot> uiTextures;
  GLuint shadowFbo = 0, shadowMap = 0;
  int shadowSize = 0;
  // Scene target: multisampled buffers (when used) resolve into `frame`.
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
  int targetWidth = 0, targetHeight = 0, samples = 0;
  int drawCalls = 0;
  long triangles = 0;

  ~Gl() {
    for (auto& [mesh, gpu] : meshes) {
      glDeleteVertexArrays(1, &gpu.vao);
      glDeleteBuffers(1, &gpu.vertices);
      glDeleteBuffers(1, &gpu.indices);
    }
    for (Program* p : {&shadow, &sky, &fx, &ui, &presentProgram})
      glDeleteProgram(p->id);
    for (Program& p : mesh)
      glDeleteProgram(p.id);
    for (auto& [id, slot] : uiTextures)
      glDeleteTextures(1, &slot.id);
    GLuint buffers[] = {instanceBuffer, fxBuffer, uiBuffer};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {emptyVao, fxVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint textures[] = {whiteTexture, shadowMap, frameColor};
    glDeleteTextures(3, textures);
    releaseTargets();
    glDeleteFramebuffers(1, &shadowFbo);
  }

  // Zeroing the names matters as much as deleting them: ensureTargets() takes a nonzero frameFbo
  // as proof that the targets exist, and render() takes a nonzero msaaFbo as the sign to draw
  // multisampled.
  void releaseTargets() {
    GLuint fbos[] = {msaaFbo, frameFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msaaColor, msaaDepth, frameDepth};
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &frameColor);
    msaaFbo = msaaColor = msaaDepth = frameFbo = frameColor = frameDepth = 0;
  }

  // Uploads the mesh on first use and returns the cached copy afterwards. Positions, normals and
  // colours must each hold three floats per vertex, because the loop below indexes all three lists
  // by the vertex count.
  GpuMesh& gpuMesh(const MeshData& data) {
    auto it = meshes.find(&data);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    // Interleave position, normal, colour.
    std::vector<float> interleaved;
    interleaved.reserve(data.vertexCount() * 9);
    for (size_t v = 0; v < data.vertexCount(); ++v) {
      for (const auto* src : {&data.positions, &data.normals, &data.colors}) {
        for (int k = 0; k < 3; ++k)
          interleaved.push_back((*src)[v * 3 + k]);
      }
    }
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // Nine floats make a 36-byte stride, with position at byte 0, normal at 12 and colour at 24.
    for (int a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a * 3 * sizeof(float))));
    }
    glGenBuffers(1, &g.indices);
    // The element buffer binding is stored in the vertex array, so it has to be made while g.vao
    // is bound; drawInstanced() then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Attributes 3 to 10 advance once per instance instead of once per vertex. Their pointers are
    // left to drawInstanced(), since they change with each batch.
    for (int a = 3; a <= 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
  }

  // Points the instance attributes at `first` instances into the buffer.
  void drawInstanced(const MeshData& data, size_t first, size_t count) {
    GpuMesh& g = gpuMesh(data);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // ES 3.0 has no base-instance draw, so the starting instance is expressed as a byte offset in
    // the attribute pointers, set again for each draw.
    const size_t base = first * sizeof(InstanceData);
    // Eight groups of four floats, 16 bytes apart, so the first 128 bytes of InstanceData must be
    // exactly what the shaders read at locations 3 to 10.
    for (int k = 0; k < 8; ++k) {
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(base + k * 16)));
    }
    // Set both ways on every draw, because culling is global state and would otherwise carry over
    // from the previous mesh or from the sky.
    if (data.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++drawCalls;
    triangles += static_cast<long>(data.triangleCount() * count);
  }

  // Does nothing while the size is unchanged. A new size gives the same texture new storage, so
  // its name and its attachment stay valid. When it does work it leaves shadowFbo bound, so the
  // caller must bind its own target afterwards.
  void ensureShadowMap(int size) {
    if (shadowMap && shadowSize == size) return;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowMap) glGenTextures(1, &shadowMap);
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth against the map
    // instead of the depth itself. It is also what allows linear filtering on a depth texture in
    // ES 3.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has no colour attachment, so colour output and reading are switched off for
    // it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }

  // Rebuilds only when the size changes, so wantSamples counts only at a rebuild. Returns false
  // when the plain frame cannot be completed; trouble with the multisampled buffers is not a
  // failure, it just leaves msaaFbo at 0.
  bool ensureTargets(int width, int height, int wantSamples) {
    if (frameFbo && width == targetWidth && height == targetHeight) return true;
    releaseTargets();
    targetWidth = width;
    targetHeight = height;
    glGenTextures(1, &frameColor);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The plain frame gets its own depth buffer because it is drawn into directly whenever msaaFbo
    // is 0.
    glGenRenderbuffers(1, &frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more than GL_MAX_SAMPLES is a GL error, so the wish is capped: 8 wanted with a
    // maximum of 4 gives 4. A result of 0 or 1 skips the multisampled buffers.
    samples = std::min(wantSamples, static_cast<int>(maxSamples));
    if (samples > 1) {
      glGenRenderbuffers(1, &msaaColor);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
      glGenRenderbuffers(1, &msaaDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
      glGenFramebuffers(1, &msaaFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Plain rendering still works without multisampling.
        glDeleteFramebuffers(1, &msaaFbo);
        msaaFbo = 0;
        samples = 0;
      }
    }
    return true;
  }

  // Draws the kept frame into the window. A blit would be shorter, but GL ES
  // refuses to blit into a multisampled window (what many drivers hand out),
  // and the window would stay black.
  void present(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(presentProgram.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glUniform1i(presentProgram.at("uFrame"), 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // Finds the GL texture for a picture id, uploading it when it is new or when its version or size
  // has changed. Id 0, an unlisted id and a picture with too few bytes all give the white texture;
  // a 2 by 2 picture needs 16 bytes.
  GLuint uiTexture(const UiDrawList& list, int id) {
    if (id == 0) return whiteTexture;
    const UiTexture* tex = nullptr;
    for (const UiTexture* t : list.textures) {
      if (t && t->id == id) tex = t;
    }
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4) {
      return whiteTexture;
    }
    UiTextureSlot& slot = uiTextures[id];
    if (slot.id && slot.version == tex->version && slot.width == tex->width &&
        slot.height == tex->height) {
      return slot.id;
    }
    // A changed picture reuses its texture name and only replaces the contents.
    if (!slot.id) glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_2D, slot.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot.version = tex->version;
    slot.width = tex->width;
    slot.height = tex->height;
    return slot.id;
  }
};

GlRenderer::GlRenderer() : GlRenderer(Options{}) {}

GlRenderer::GlRenderer(Options options) : gl_(std::make_unique<Gl>()), options_(options) {
  Gl& g = *gl_;
  std::string why;
  static const char* const kindNames[kShaderKindCount] = {"lit",    "unlit", "beam", "water",
                                                          "ground", "fire",  "glow"};
  for (int k = 0; k < kShaderKindCount && error_.empty(); ++k) {
    if (!link(g.mesh[k], glsl::kMeshVertex, glsl::kMeshFragment,
              "#define KIND " + std::to_string(k) + "\n", why)) {
      error_ = std::string("GlRenderer: ") + kindNames[k] + " shader: " + why;
    }
  }
  struct Named {
    Program* program;
    const char* vertex;
    const char* fragment;
    const char* name;
  };
  for (const Named& n :
       {Named{&g.shadow, glsl::kShadowVertex, glsl::kShadowFragment, "shadow"},
        Named{&g.sky, glsl::kSkyVertex, glsl::kSkyFragment, "sky"},
        Named{&g.fx, glsl::kFxVertex, glsl::kFxFragment, "effects"},
        Named{&g.ui, glsl::kUiVertex, glsl::kUiFragment, "interface"},
        Named{&g.presentProgram, glsl::kPresentVertex, glsl::kPresentFragment, "present"}}) {
    if (error_.empty() && !link(*n.program, n.vertex, n.fragment, "", why)) {
      error_ = std::string("GlRenderer: ") + n.name + " shader: " + why;
    }
  }
  if (!error_.empty()) Log::error(error_);

  glGenBuffers(1, &g.instanceBuffer);
  glGenVertexArrays(1, &g.emptyVao);

  glGenVertexArrays(1, &g.fxVao);
  glGenBuffers(1, &g.fxBuffer);
  glBindVertexArray(g.fxVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.fxBuffer);
  const GLsizei fxStride = sizeof(FxVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, fxStride,
                        reinterpret_cast<void*>(offsetof(FxVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, fxStride,
                        reinterpret_cast<void*>(offsetof(FxVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, fxStride,
                        reinterpret_cast<void*>(offsetof(FxVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, fxStride,
                        reinterpret_cast<void*>(offsetof(FxVertex, shape)));

  glGenVertexArrays(1, &g.uiVao);
  glGenBuffers(1, &g.uiBuffer);
  glBindVertexArray(g.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffer);
  const GLsizei uiStride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &g.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  width_ = std::max(1, static_cast<int>(viewport[2]));
  height_ = std::max(1, static_cast<int>(viewport[3]));
}

GlRenderer::~GlRenderer() = default;

// Only notes the size; the next render() sees the difference and rebuilds the targets. Until then
// capture() still returns the old frame at its old size.
void GlRenderer::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

// What the passes of one frame share.
struct GlRenderer::Frame {
  Frame(const EnvironmentSettings& env, const Camera* camera) : env(env), camera(camera) {}

  const EnvironmentSettings& env;
  const Camera* camera;
  Mat4 viewProj;
  Mat4 lightViewProj;
  Vec3 cameraPos{};
  bool shadows = false;
  // Where each batch's instances start in the frame's one instance upload:
  // the batches, then the shadow casters.
  std::vector<size_t> firsts;
};

void GlRenderer::render(Scene& scene, const Camera* camera, const UiDrawList* ui) {
  const auto start = std::chrono::steady_clock::now();
  Gl& g = *gl_;
  g.drawCalls = 0;
  g.triangles = 0;
  queue_.build(scene, camera, meshes_);
  Frame frame(queue_.environment(), camera);

  if (!g.ensureTargets(width_, height_, options_.msaaSamples)) {
    if (error_.empty()) {
      error_ = "GlRenderer: the offscreen frame could not be made";
      Log::error(error_);
    }
  }
  const bool usable = error_.empty();
  glFrontFace(GL_CW);  // view space is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);

  frame.shadows = usable && camera && frame.env.shadowStrength > 0 &&
                  !queue_.shadowBatches().empty() && queue_.hasBounds();
  if (frame.shadows)
    frame.lightViewProj = sunMatrix(frame.env.sunDirection, queue_.boundsMin(), queue_.boundsMax());
  uploadInstances(frame);
  // Made even when nothing casts: WebGL refuses to draw with a shadow
  // sampler that has no comparing depth texture bound.
  g.ensureShadowMap(std::clamp(options_.shadowMapSize, 256, 4096));
  if (frame.shadows) drawShadowPass(frame);

  clearSceneTarget(frame);
  if (camera) {
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    frame.viewProj = projectionOf(*camera, aspect) * camera->viewMatrix();
    frame.cameraPos = camera->node() ? camera->node()->position() : Vec3{};
  }
  if (usable) drawSkyPass(frame);
  const bool meshes = usable && camera;
  if (meshes) {
    drawMeshPass(frame, false);
    drawEffectsPass(frame);
  }
  if (usable && ui && !ui->quads.empty()) drawInterfacePass(*ui);
  if (meshes) drawOverInterfacePass(frame);
  resolveAndPresent(usable);

  stats_.drawCalls = g.drawCalls;
  stats_.triangles = static_cast<int>(g.triangles);
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::uploadInstances(Frame& frame) {
  std::vector<InstanceData> all;
  for (const auto* list : {&queue_.batches(), &queue_.shadowBatches()}) {
    for (const MeshBatch& b : *list) {
      frame.firsts.push_back(all.size());
      all.insert(all.end(), b.instances.begin(), b.instances.end());
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(InstanceData)),
               all.empty() ? nullptr : all.data(), GL_STREAM_DRAW);
}

// The sun's depth map, drawn from its side over the scene's bounds.
void GlRenderer::drawShadowPass(const Frame& frame) {
  Gl& g = *gl_;
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
  glViewport(0, 0, g.shadowSize, g.shadowSize);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(g.shadow.id);
  g.shadow.set("uLightViewProj", frame.lightViewProj);
  const size_t offset = queue_.batches().size();
  for (size_t i = 0; i < queue_.shadowBatches().size(); ++i) {
    const MeshBatch& b = queue_.shadowBatches()[i];
    g.drawInstanced(*b.mesh, frame.firsts[offset + i], b.instances.size());
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::clearSceneTarget(const Frame& frame) {
  Gl& g = *gl_;
  glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo ? g.msaaFbo : g.frameFbo);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClearColor(frame.env.skyBottom.r, frame.env.skyBottom.g, frame.env.skyBottom.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One full-screen triangle behind everything.
void GlRenderer::drawSkyPass(const Frame& frame) {
  Gl& g = *gl_;
  const EnvironmentSettings& env = frame.env;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(g.sky.id);
  g.sky.set("uInvViewProj", frame.viewProj.inverse());
  g.sky.set("uHasCamera", frame.camera ? 1.0f : 0.0f);
  g.sky.set("uSkyTop", Vec3{env.skyTop.r, env.skyTop.g, env.skyTop.b});
  g.sky.set("uSkyBottom", Vec3{env.skyBottom.r, env.skyBottom.g, env.skyBottom.b});
  glBindVertexArray(g.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++g.drawCalls;
  ++g.triangles;
}

// The batches under the interface (`overInterface` false) or over it.
void GlRenderer::drawMeshPass(const Frame& frame, bool overInterface) {
  Gl& g = *gl_;
  const EnvironmentSettings& env = frame.env;
  const Vec3 toSun = -env.sunDirection.normalized();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (size_t i = 0; i < queue_.batches().size(); ++i) {
    const MeshBatch& b = queue_.batches()[i];
    if (b.overInterface != overInterface) continue;
    Program& p = g.mesh[static_cast<int>(b.shader)];
    glUseProgram(p.id);
    // Few programs, so setting the frame's uniforms per batch costs little.
    p.set("uViewProj", frame.viewProj);
    p.set("uLightViewProj", frame.lightViewProj);
    p.set("uTime", queue_.time());
    p.set("uCameraPos", frame.cameraPos);
    p.set("uToSun", toSun);
    p.set("uSunColor", linear(env.sunColor) * env.sunIntensity);
    p.set("uAmbient", linear(env.ambient));
    p.set("uSkyTop", linear(env.skyTop));
    p.set("uSkyBottom", linear(env.skyBottom));
    p.set("uFogColor", linear(env.fogColor));
    p.set("uFog", env.fogStart, env.fogEnd);
    p.set("uShadowStrength", env.shadowStrength);
    p.set("uShadowsOn", frame.shadows ? 1.0f : 0.0f);
    const float texel = 1.0f / static_cast<float>(std::max(1, g.shadowSize));
    p.set("uShadowTexel", texel, texel);
    glUniform1i(p.at("uShadowMap"), 0);
    switch (b.blend) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
    g.drawInstanced(*b.mesh, frame.firsts[i], b.instances.size());
  }
}

// Lines and particles: no culling, depth tested, never written.
void GlRenderer::drawEffectsPass(const Frame& frame) {
  Gl& g = *gl_;
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glUseProgram(g.fx.id);
  g.fx.set("uViewProj", frame.viewProj);
  glBindVertexArray(g.fxVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.fxBuffer);
  struct FxGroup {
    const std::vector<FxVertex>* vertices;
    bool additive;
  };
  for (const FxGroup& group :
       {FxGroup{&queue_.solidLines(), false}, FxGroup{&queue_.particles(), false},
        FxGroup{&queue_.glowLines(), true}}) {
    if (group.vertices->empty()) continue;
    if (group.additive) {
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(group.vertices->size() * sizeof(FxVertex)),
                 group.vertices->data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(group.vertices->size()));
    ++g.drawCalls;
    g.triangles += static_cast<long>(group.vertices->size() / 3);
  }
}

// The interface, in pixels over everything; one draw per run of quads that
// share a picture.
void GlRenderer::drawInterfacePass(const UiDrawList& ui) {
  Gl& g = *gl_;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.ui.id);
  g.ui.set("uViewport", static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(g.ui.at("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  std::vector<float> vertices;
  vertices.reserve(ui.quads.size() * 6 * 8);
  for (const UiQuad& q : ui.quads) {
    const Vec2 uv[4] = {{q.uvMin.x, q.uvMin.y},
                        {q.uvMax.x, q.uvMin.y},
                        {q.uvMax.x, q.uvMax.y},
                        {q.uvMin.x, q.uvMax.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const float v[8] = {q.corners[k].x, q.corners[k].y, uv[k].x,   uv[k].y,
                          q.color.r,      q.color.g,      q.color.b, q.color.a};
      vertices.insert(vertices.end(), v, v + 8);
    }
  }
  glBindVertexArray(g.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STREAM_DRAW);
  size_t run = 0;
  for (size_t i = 1; i <= ui.quads.size(); ++i) {
    if (i < ui.quads.size() && ui.quads[i].texture == ui.quads[run].texture) continue;
    glBindTexture(GL_TEXTURE_2D, g.uiTexture(ui, ui.quads[run].texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run * 6), static_cast<GLsizei>((i - run) * 6));
    ++g.drawCalls;
    g.triangles += static_cast<long>((i - run) * 2);
    run = i;
  }
  // Pictures the interface no longer lists are let go.
  for (auto it = g.uiTextures.begin(); it != g.uiTextures.end();) {
    const bool listed = std::any_of(ui.textures.begin(), ui.textures.end(),
                                    [&](const UiTexture* t) { return t && t->id == it->first; });
    if (listed) {
      ++it;
    } else {
      glDeleteTextures(1, &it->second.id);
      it = g.uiTextures.erase(it);
    }
  }
}

// Things flying into the interface go over it, on a depth buffer of their own.
void GlRenderer::drawOverInterfacePass(const Frame& frame) {
  const bool anyOver = std::any_of(queue_.batches().begin(), queue_.batches().end(),
                                   [](const MeshBatch& b) { return b.overInterface; });
  if (!anyOver) return;
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  drawMeshPass(frame, true);
}

// Resolves into the kept frame, then shows it.
void GlRenderer::resolveAndPresent(bool usable) {
  Gl& g = *gl_;
  if (g.msaaFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.frameFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (usable) g.present(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  hasFrame_ = g.frameFbo != 0;
}

// Reads the kept frame rather than the window, so it works at any time after a render(). On
// failure it returns false and leaves out untouched.
bool GlRenderer::capture(CapturedImage& out) {
  Gl& g = *gl_;
  if (!hasFrame_ || !g.frameFbo) return false;
  // The target's size, not width_ and height_, which may already have been changed by resize().
  const int w = g.targetWidth, h = g.targetHeight;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  // Clears errors left by earlier calls, so that the check after glReadPixels speaks only for this
  // read.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = w;
  out.height = h;
  out.rgba.resize(pixels.size());
  // GL rows run bottom-up; the picture's run top-down.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // With a height of 3, row 0 of the picture comes from GL row 2, and row 2 from GL row 0.
    std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * row], row, &out.rgba[y * row]);
  }
  return true;
}

bool GlRenderer::captureBlurred(CapturedImage& out, int downscale, float radius) {
  CapturedImage frame;
  if (!capture(frame)) return false;
  // Shrinking first leaves fewer pixels to blur; the radius therefore applies to the reduced
  // picture, not to the full frame.
  out = ImageFilter::blur(ImageFilter::downscale(frame, downscale), radius);
  return true;
}

}  // namespace engine
