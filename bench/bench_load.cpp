// Loading a level and building its board, as a restart does it: an 8 × 8
// fixture with every entity type read from its file and generated into the
// game scene, once with one water source and once with two (each source
// builds its own pools of puddles and falls).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "game/SceneHost.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/kit/XConst.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The profile the runs write, removed once the host that writes it is gone.
struct ScratchDataDir {
  char path[32] = "/tmp/tarsel-bench-XXXXXX";
  bool made = mkdtemp(path) != nullptr;
  ~ScratchDataDir() {
    std::error_code ignored;
    if (made) std::filesystem::remove_all(path, ignored);
  }
};

void BM_LoadAndGenerateLevel(benchmark::State& state, const char* fixture) {
  using namespace tarsel;
  engine::Log::setQuiet(true);
  ScratchDataDir dir;
  if (!dir.made) {
    state.SkipWithError("no temporary directory");
    return;
  }
  PlayerController::ResetForDataDirectory(dir.path);
  engine::HeadlessHost host;
  engine::Resources& resources = host.runtime().resources();
  registerGameComponents(resources.components());
  std::string level = readFile(std::string(TARSEL_FIXTURE_DIR "/levels/") + fixture);
  if (level.empty()) {
    state.SkipWithError("the fixture does not read");
    return;
  }
  std::string path = std::string(LevelUtils::LEVEL_PATH) + "1";
  LevelUtils::SetTextProvider([&](const std::string& p) -> std::optional<std::string> {
    if (p == path) return level;
    return resources.loadText(p);
  });
  if (!host.runtime().loadScene(XConst::SCENE_GAMEPLAY)) {
    state.SkipWithError("the gameplay scene does not load");
    return;
  }
  host.advanceFrames(1);
  auto* controller =
      host.scene().find(GameController::GO_ROOT)->getComponentInChildren<GameController>(true);
  if (!controller || !controller->sharedData) {
    state.SkipWithError("no gameplay controller");
    return;
  }
  for (auto _ : state) {
    controller->ReloadMap(0);
    benchmark::DoNotOptimize(controller->sharedData->entityList.size());
    state.PauseTiming();
    host.scene().flushDestroys();
    state.ResumeTiming();
  }
  state.counters["entities"] = static_cast<double>(controller->sharedData->entityList.size());
  state.counters["nodes"] = static_cast<double>(host.scene().nodeCount());
}
BENCHMARK_CAPTURE(BM_LoadAndGenerateLevel, one_source, "every_type_8x8.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndGenerateLevel, two_sources, "two_sources_8x8.json")
    ->Unit(benchmark::kMillisecond);

// Leaving a level for the menu: the menu scene replaces the level's and its
// first frame builds the menu, its dialogs and the road map's 100 markers.
// Each round starts from the level again, outside the timing.
void BM_EnterMenuFromGame(benchmark::State& state) {
  using namespace tarsel;
  engine::Log::setQuiet(true);
  ScratchDataDir dir;
  if (!dir.made) {
    state.SkipWithError("no temporary directory");
    return;
  }
  PlayerController::ResetForDataDirectory(dir.path);
  PlayerController::GetInstance().SetPolicyAccepted(true);
  engine::HeadlessHost host;
  engine::Resources& resources = host.runtime().resources();
  registerGameComponents(resources.components());
  LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
  SceneHost scenes(host.runtime());
  size_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!scenes.load(XConst::SCENE_GAMEPLAY)) {
      state.SkipWithError("the gameplay scene does not load");
      return;
    }
    host.advanceFrames(1);
    state.ResumeTiming();
    if (!scenes.load(XConst::SCENE_MAIN_MENU)) {
      state.SkipWithError("the menu scene does not load");
      return;
    }
    host.advanceFrames(1);
    state.PauseTiming();
    nodes = host.scene().nodeCount();
    engine::Node* scripts = host.scene().find(MenuController::GO_MENU_SCRIPTS);
    if (!scripts || !scripts->getComponent<MenuController>()->sharedData) {
      state.SkipWithError("the menu did not start");
      return;
    }
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_EnterMenuFromGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
