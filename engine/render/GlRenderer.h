#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

// The OpenGL ES 3.0 renderer (GLSL ES 3.00, so WebGL 2 runs the same
// shaders). Create, use and destroy it with its GL context current. A frame
// is drawn into an offscreen picture (multisampled when it can be), which is
// then copied to the window; capture() reads that picture back, so it works
// after the window swapped its buffers.
class GlRenderer : public Renderer {
 public:
  struct Options {
    // Multisampling of the scene; 0 turns it off.
    int msaaSamples = 4;
    // Pixels per side of the sun's shadow map.
    int shadowMapSize = 2048;
  };

  GlRenderer();
  explicit GlRenderer(Options options);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when the shaders did not build (see error()); render then only clears.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void resize(int width, int height) override;
  void render(Scene& scene, const Camera* camera, const UiDrawList* ui) override;
  FrameStats lastFrameStats() const override { return stats_; }
  bool capture(CapturedImage& out) override;
  bool captureBlurred(CapturedImage& out, int downscale, float radius) override;

  MeshLibrary& meshes() { return meshes_; }
  const RenderQueue& queue() const { return queue_; }

 private:
  struct Gl;
  struct Frame;
  // The passes of render(), in the order it runs them.
  void uploadInstances(Frame& frame);
  void drawShadowPass(const Frame& frame);
  void clearSceneTarget(const Frame& frame);
  void drawSkyPass(const Frame& frame);
  void drawMeshPass(const Frame& frame, bool overInterface);
  void drawEffectsPass(const Frame& frame);
  void drawInterfacePass(const UiDrawList& ui);
  void drawOverInterfacePass(const Frame& frame);
  void resolveAndPresent(bool usable);

  std::unique_ptr<Gl> gl_;
  Options options_;
  std::string error_;
  MeshLibrary meshes_;
  RenderQueue queue_;
  FrameStats stats_;
  int width_ = 0, height_ = 0;
  bool hasFrame_ = false;
};

}  // namespace engine
