/*
 * Builds the render queue for a scene and counts the draws and triangles it would take, without
 * drawing.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/Camera.h"

namespace engine {

void NullRenderer::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void NullRenderer::render(Scene& scene, const Camera* camera, const UiDrawList* ui) {
  const auto start = std::chrono::steady_clock::now();
  // Comes first, because both counts below are worked out from the queue.
  queue_.build(scene, camera, meshes_);
  stats_.drawCalls = queue_.plannedDrawCalls(ui);
  stats_.triangles = static_cast<int>(queue_.plannedTriangles(ui));
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
