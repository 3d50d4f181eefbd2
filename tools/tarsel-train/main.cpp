// tarsel-train: trains the learning agents headless and writes their brains.
//
//   tarsel-train --levels ai --episodes N --seed S [--out DIR] [--evaluate N]
//                [--episode-seconds T] [--no-solve]
//
// Plays the level set's levels in turn (N episodes each, the curriculum's
// four stages a quarter each), writes LensLearning, MirrorLearning and
// MoveLearning into DIR (default: the content's machine-learning/brains
// folder), then prints one JSON report: per level of the training and the
// held-out set, the trained agents' win rate and random play's, the mean
// moves of their wins and the exact solver's fewest moves. The same
// arguments give the same brains, byte for byte.
//
// Exit status: 0 when trained and written, 2 on bad input or a failure.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/FileOps.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/Trainer.h"
#include "tools/common/CommandLine.h"

namespace {

const char* kUsage =
    "usage: tarsel-train --levels ai|ai-test --episodes N --seed S [--out DIR] [--evaluate N] "
    "[--episode-seconds T] [--no-solve]";

nlohmann::json optional(const std::optional<double>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

nlohmann::json levelsJson(const std::vector<tarsel::LevelResult>& levels) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : levels) {
    out.push_back({{"level", r.path},
                   {"name", r.levelName},
                   {"attempts", r.attempts},
                   {"trainedWinRate", r.trainedWinRate},
                   {"randomWinRate", r.randomWinRate},
                   {"trainedMoves", optional(r.trainedMoves)},
                   {"randomMoves", optional(r.randomMoves)},
                   {"optimum", r.optimum ? nlohmann::json(*r.optimum) : nlohmann::json(nullptr)}});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  tarsel::TrainingOptions options;
  std::string out;
  bool noSolve = false;
  tarsel::CommandLine cli("tarsel-train", kUsage);
  cli.text("--levels", options.levelSet, "SET");
  cli.integer("--episodes", options.episodes, 1, 1000000, "a count of episodes");
  cli.unsignedInteger("--seed", options.seed, "a seed");
  cli.text("--out", out, "DIR");
  cli.integer("--evaluate", options.evaluationEpisodes, 1, 100000, "a count of attempts");
  cli.number("--episode-seconds", options.episodeSeconds, 1, 3600, "seconds");
  cli.flag("--no-solve", noSolve);
  if (auto exit = cli.parseOrExit(argc, argv)) return *exit;
  if (options.levelSet != "ai" && options.levelSet != "ai-test")
    return cli.fail("bad value for --levels: expected ai or ai-test, got \"" + options.levelSet +
                    "\"");
  options.solve = !noSolve;
  if (out.empty()) {
    out = (engine::Runtime::defaultResourceRoot().folder() /
           std::string(tarsel::AgentController::BRAIN_PATH))
              .string();
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) return cli.fail("cannot make the folder " + out);

  engine::Log::setQuiet(true);
  const tarsel::TrainingResult result = tarsel::Train(options);
  if (!result.error.empty()) return cli.fail(result.error);

  nlohmann::json report = {{"levels", options.levelSet},
                           {"episodes", options.episodes},
                           {"seed", options.seed},
                           {"episodesPlayed", result.episodesPlayed}};
  nlohmann::json written = nlohmann::json::object();
  for (const auto& [type, text] : result.brains) {
    const std::string name = tarsel::BrainName(type);
    const std::string path = (std::filesystem::path(out) / name).string();
    engine::FileStatus status = engine::FileOps::writeFileAtomic(path, text);
    if (!status.ok()) return cli.fail(status.error);
    written[name] = path;
  }
  report["brains"] = written;
  report["training"] = levelsJson(result.training);
  report["test"] = levelsJson(result.test);
  report["seconds"] = result.seconds;
  std::printf("%s\n", report.dump(2).c_str());
  return 0;
}
