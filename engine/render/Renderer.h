#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Scene;
class UiDrawList;

// What one frame cost the renderer, for the frame-time overlay and benchmarks.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  double cpuMilliseconds = 0;
};

// An RGBA8 picture read back from the screen, rows top-down.
struct CapturedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Draws a scene through a camera, then the interface over it. The GL renderer
// needs a current context; the null renderer draws nothing and serves
// headless runs.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Size of the surface in pixels.
  virtual void resize(int width, int height) = 0;
  // `ui` may be null. Nodes inactive in the hierarchy are not drawn.
  virtual void render(Scene& scene, const Camera* camera, const UiDrawList* ui) = 0;
  virtual FrameStats lastFrameStats() const = 0;
  // The last rendered frame; false when nothing can be read back.
  virtual bool capture(CapturedImage& out) = 0;
  // The last frame shrunk by `downscale` (1 or more) and blurred by a
  // Gaussian of `radius` pixels of the shrunk picture, horizontally then
  // vertically: the soft background behind dialogs.
  virtual bool captureBlurred(CapturedImage& out, int downscale, float radius) {
    (void)out;
    (void)downscale;
    (void)radius;
    return false;
  }
};

}  // namespace engine
