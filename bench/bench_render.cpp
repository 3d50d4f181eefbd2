// Renderer costs on a full board: an 8 × 8 grid of platforms with walls,
// about forty entities of several kinds and a hundred water pieces from two
// sources. Counters report draw calls and triangles per frame; the null
// renderer measures the scene walk and batching alone, the GL renderer (when
// a display is available, e.g. under xvfb-run) the whole frame.
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

#include <memory>

#include "engine/render/Environment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MaterialParameters.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// A virtual display started just before the program may not answer at once
// on a busy machine; give it a moment.
bool startGlfw() {
  // Waits up to 20 * 100 ms, about 2 seconds, before giving up; the caller then asks glfwGetError
  // for the reason.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (glfwInit()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Adds a child node that draws one mesh and is named after it. Position and scale are local to
// parent, so moving or stretching the parent carries its parts along.
MeshRenderer* part(Scene& scene, Node* parent, const char* mesh, Vec3 pos, Vec3 scale, Color color,
                   ShaderKind shader = ShaderKind::Lit) {
  Node* n = scene.createNode(mesh, parent);
  n->setLocalPosition(pos);
  n->setLocalScale(scale);
  auto* m = n->addComponent<MeshRenderer>();
  m->mesh = mesh;
  m->color = color;
  m->shader = shader;
  return m;
}

struct Board {
  Scene scene;
  Camera* camera = nullptr;

  Board() {
    scene.createNode("Environment")->addComponent<Environment>();
    Node* eye = scene.createNode("MainCamera");
    eye->setPosition({3.5f, 11, -4});
    eye->lookAt({3.5f, 0, 3.5f});
    camera = eye->addComponent<Camera>();
    Node* board = scene.createNode("Board");
    for (int x = 0; x < 8; ++x) {
      for (int z = 0; z < 8; ++z) {
        Node* cell = scene.createNode("Platform", board);
        cell->setPosition({static_cast<float>(x), 0, static_cast<float>(z)});
        // The thin slab spans y from -0.2 to 0 and the ground block below it from -1 to -0.2, so
        // the two meet. The parity of x + z picks the colour for a chequered board.
        part(scene, cell, "cube", {0, -0.1f, 0}, {0.95f, 0.2f, 0.95f},
             (x + z) % 2 ? Color::hex(0x9CCC65) : Color::hex(0x8BC34A));
        part(scene, cell, "cube", {0, -0.6f, 0}, {0.95f, 0.8f, 0.95f}, Color::hex(0x795548),
             ShaderKind::Ground);
      }
    }
    // Eight blocks a side, with the corners left open: i = 18 falls in the third group with t = 18
    // % 8 = 2 and stands at x = -1, z = 2.
    for (int i = 0; i < 32; ++i) {
      const float t = static_cast<float>(i % 8);
      const Vec3 p = i < 8    ? Vec3{t, 0.3f, -1}
                     : i < 16 ? Vec3{t, 0.3f, 8}
                     : i < 24 ? Vec3{-1, 0.3f, t}
                              : Vec3{8, 0.3f, t};
      part(scene, board, "cube", p, {1, 0.6f, 1}, Color::hex(0x607D8B))->node()->setPosition(p);
    }
    // Entities: each kind its own meshes, a base and a top.
    const char* kinds[][2] = {{"cylinder", "sphere"}, {"hexagon", "cube"}, {"cube", "wedge"},
                              {"cylinder", "quad"},   {"diamond", "cone"}, {"cylinder", "leaf"},
                              {"cube", "star"},       {"capsule", "torus"}};
    for (int e = 0; e < 40; ++e) {
      Node* entity = scene.createNode("Entity", board);
      // Position and kind all depend on e % 8, so the forty entities share eight cells, five of
      // one kind at each: e = 3, 11, 19, 27 and 35 stand at x = 3, z = 1.
      entity->setPosition({static_cast<float>(e % 8), 0, static_cast<float>((e * 3) % 8)});
      part(scene, entity, kinds[e % 8][0], {0, 0.2f, 0}, {0.6f, 0.4f, 0.6f}, Color::hex(0xBDBDBD));
      part(scene, entity, kinds[e % 8][1], {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, Color::hex(0xFFB74D));
      MaterialParameters::Of(*entity)->SetFloat("NoiseAmount", 0.1f);
    }
    for (int w = 0; w < 100; ++w) {
      Node* water = scene.createNode("Water", board);
      // The first 64 pieces cover the board and the other 36 start over: w = 70 gives x = 6, z = 8
      // % 8 = 0, the cell of w = 6.
      water->setPosition({static_cast<float>(w % 8), 0.05f, static_cast<float>((w / 8) % 8)});
      part(scene, water, "cube", {}, {1, 0.1f, 1}, Color::hex(0x42A5F5, 0.8f), ShaderKind::Water);
      MaterialParameters::Of(*water)->SetFloat("Vector1_17F67AFD", 0.2f);
    }
    for (int b = 0; b < 10; ++b) {
      Node* beam = scene.createNode("Light", board);
      beam->setPosition({static_cast<float>(b % 8), 0.4f, 2.5f});
      beam->setLocalScale({1, 1, 3});
      part(scene, beam, "cube", {}, {0.06f, 0.06f, 1}, Color::white(), ShaderKind::Beam);
      // Turned by 90 degrees about x, the cylinder's y axis lies along z, the direction in which
      // the parent is stretched by 3.
      part(scene, beam, "cylinder", {}, {0.2f, 1, 0.2f}, Color::hex(0xFFEB3B), ShaderKind::Glow)
          ->node()
          ->setLocalEulerAngles({90, 0, 0});
      MaterialParameters::Of(*beam)->SetColor("Color_FC274A9D", Color(1.5f, 1.2f, 0.6f));
    }
    for (int s = 0; s < 2; ++s) {
      ParticleSettings ps;
      ps.rate = 30;
      ps.lifetime = 1;
      auto* sys = scene.createNode("Splash", board)->addComponent<ParticleSystem>(ps);
      // 30 steps of 1/30 second make one lifetime, so at 30 a second about 30 particles are alive.
      // The benchmarks do not advance the scene afterwards, so the frames draw the same particles.
      for (int i = 0; i < 30; ++i)
        sys->simulate(1 / 30.0f);
    }
  }
};

void BM_NullRendererFullBoard(benchmark::State& state) {
  Board board;
  NullRenderer renderer;
  renderer.resize(540, 960);
  for (auto _ : state) {
    renderer.render(board.scene, board.camera, nullptr);
    benchmark::DoNotOptimize(renderer.lastFrameStats());
  }
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
}
BENCHMARK(BM_NullRendererFullBoard)->Unit(benchmark::kMicrosecond);

void BM_GlRendererFullBoard(benchmark::State& state) {
  if (!startGlfw()) {
    const char* why = nullptr;
    glfwGetError(&why);
    state.SkipWithError(why ? why : "no display for a GL context (run under xvfb-run)");
    return;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(540, 960, "bench", nullptr, nullptr);
  if (!window) {
    glfwTerminate();
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  // GlRenderer works on the current context, so this comes before the renderer is created.
  glfwMakeContextCurrent(window);
  {
    // The enclosing block ends before the window is destroyed, so the renderer is torn down while
    // its GL context is still there.
    Board board;
    GlRenderer::Options options;
    options.msaaSamples = static_cast<int>(state.range(0));
    options.shadowMapSize = static_cast<int>(state.range(1));
    GlRenderer renderer(options);
    renderer.resize(540, 960);
    renderer.render(board.scene, board.camera, nullptr);  // uploads meshes, warms shaders
    for (auto _ : state) {
      renderer.render(board.scene, board.camera, nullptr);
      // Waits for the GPU, so the measured time covers the drawing and not just the issuing of
      // commands.
      glFinish();
    }
    state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
    state.counters["triangles"] = renderer.lastFrameStats().triangles;
  }
  glfwDestroyWindow(window);
  glfwTerminate();
}
// The pairs are MSAA samples and shadow map size, read through range(0) and range(1). Wall-clock
// time is used because a thread waiting in glFinish may use little CPU time.
BENCHMARK(BM_GlRendererFullBoard)
    ->Args({0, 1024})
    ->Args({4, 2048})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
