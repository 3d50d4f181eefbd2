#pragma once

#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: gathers and batches the scene exactly as the GL renderer
// does and reports the draw calls and triangles that would have been issued,
// so headless runs and tests see the same costs.
class NullRenderer : public Renderer {
 public:
  void resize(int width, int height) override;
  void render(Scene& scene, const Camera* camera, const UiDrawList* ui) override;
  FrameStats lastFrameStats() const override { return stats_; }
  bool capture(CapturedImage&) override { return false; }

  const RenderQueue& queue() const { return queue_; }
  MeshLibrary& meshes() { return meshes_; }

 private:
  MeshLibrary meshes_;
  RenderQueue queue_;
  FrameStats stats_;
  int width_ = 1080, height_ = 1920;
};

}  // namespace engine
