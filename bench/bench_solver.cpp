// The exact solver on the shipped levels: boards settled per second (a move
// played through the taps and waited out, in a forked copy of the board),
// and the time to prove the optimum of every shipped level with two
// processes. The slowest level is named in the label.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/solver/ExactSolver.h"

namespace {

int shippedLevelCount() {
  const std::filesystem::path dir =
      std::filesystem::path(TARSEL_RESOURCE_DIR) / "_TarselContent" / "XLevels";
  int n = 0;
  while (std::filesystem::exists(dir / std::to_string(n + 1)))
    ++n;
  return n;
}

// One level's search, one process: what settling a board costs.
void BM_BoardsSettled(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const int level = static_cast<int>(state.range(0));
  int64_t boards = 0;
  for (auto _ : state) {
    const tarsel::SolverResult r = tarsel::Solve(tarsel::LevelSource{level, "", ""}, {});
    if (!r.error.empty()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    boards += r.boardsSettled;
  }
  state.counters["boards_per_s"] =
      benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardsSettled)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shipped level proven: the optimum found and the layers below it
// searched out, two processes at a time.
void BM_ProveEveryShippedLevel(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const int count = shippedLevelCount();
  for (auto _ : state) {
    double slowest = 0;
    int slowestLevel = 0;
    int64_t boards = 0;
    for (int n = 1; n <= count; ++n) {
      tarsel::SolverOptions options;
      options.jobs = 2;
      const tarsel::SolverResult r = tarsel::Solve(tarsel::LevelSource{n, "", ""}, options);
      if (!r.error.empty() || !r.optimum) {
        state.SkipWithError(("level " + std::to_string(n) + " not proven").c_str());
        return;
      }
      boards += r.boardsSettled;
      if (r.seconds > slowest) {
        slowest = r.seconds;
        slowestLevel = n;
      }
    }
    char label[96];
    std::snprintf(label, sizeof label, "%d levels, slowest level %d: %.1f s", count, slowestLevel,
                  slowest);
    state.SetLabel(label);
    state.counters["boards"] = static_cast<double>(boards);
  }
}
BENCHMARK(BM_ProveEveryShippedLevel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
