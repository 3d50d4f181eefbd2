// One drawn frame of the largest fixture level once its beams have grown and
// its water has spread: the draw calls and triangles the renderer issues and
// the CPU time of the frame's drawing. The null renderer measures the
// gathering and batching alone; the GL renderer (when a display is there)
// the whole frame on the real GL path.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/app/WindowedApp.h"
#include "engine/core/Log.h"
#include "engine/platform/FileOps.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Camera.h"
#include "game/GameComponents.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/kit/XConst.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace {

const char* kLevels[] = {"every_type_8x8.json", "two_sources_8x8.json"};

struct Board {
  engine::HeadlessHost host;
  bool ok = false;

  explicit Board(const std::string& file) {
    engine::Log::setQuiet(true);
    tarsel::PlayerController::ResetForDataDirectory("/tmp/tarsel-bench-frame");
    engine::FileRead read =
        engine::FileOps::readFile(std::string(TARSEL_FIXTURE_DIR) + "/levels/" + file);
    if (!read.ok()) return;
    tarsel::registerGameComponents(host.runtime().resources().components());
    std::string text = read.bytes;
    std::string path = std::string(tarsel::LevelUtils::LEVEL_PATH) + "1";
    tarsel::LevelUtils::SetTextProvider(
        [path, text](const std::string& p) -> std::optional<std::string> {
          if (p == path) return text;
          return std::nullopt;
        });
    tarsel::PlayerController::GetInstance().SetCurrentLevelIndex(0);
    if (!host.runtime().loadScene(tarsel::XConst::SCENE_GAMEPLAY)) return;
    // Beams grow and water spreads for a few seconds of play.
    host.advanceSeconds(4.0);
    ok = host.runtime().mainCamera() != nullptr;
  }
};

void report(benchmark::State& state, const engine::Renderer& renderer) {
  engine::FrameStats stats = renderer.lastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["cpuMs"] = stats.cpuMilliseconds;
}

void BM_FrameNullRenderer(benchmark::State& state) {
  Board board(kLevels[state.range(0)]);
  if (!board.ok) {
    state.SkipWithError("the fixture level did not load");
    return;
  }
  engine::NullRenderer renderer;
  renderer.resize(1080, 1920);
  engine::Runtime& rt = board.host.runtime();
  rt.ui().setScreenSize({1080, 1920});
  rt.ui().update();
  for (auto _ : state)
    renderer.render(rt.scene(), rt.mainCamera(), &rt.ui().drawList());
  report(state, renderer);
  state.SetLabel(kLevels[state.range(0)]);
}
BENCHMARK(BM_FrameNullRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameGlRenderer(benchmark::State& state) {
  std::string why;
  if (!engine::WindowedApp::displayAvailable(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::WindowedApp window({540, 960, "bench", false});
  if (!window.ok()) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  Board board(kLevels[state.range(0)]);
  if (!board.ok) {
    state.SkipWithError("the fixture level did not load");
    return;
  }
  engine::GlRenderer renderer;
  engine::Runtime& rt = board.host.runtime();
  engine::Vec2 size = window.framebufferSize();
  renderer.resize(static_cast<int>(size.x), static_cast<int>(size.y));
  rt.mainCamera()->setViewportSize(size);
  rt.ui().setScreenSize(size);
  rt.ui().update();
  engine::CapturedImage image;
  for (auto _ : state) {
    renderer.render(rt.scene(), rt.mainCamera(), &rt.ui().drawList());
    // Reading back waits for the GPU, so the time is the whole frame's.
    renderer.capture(image);
  }
  report(state, renderer);
  state.SetLabel(kLevels[state.range(0)]);
}
BENCHMARK(BM_FrameGlRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
