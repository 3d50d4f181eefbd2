// tarsel-solve: the fewest moves that win a level, found by playing the game.
//
//   tarsel-solve --level N | --level-file PATH | --all
//                [--budget K] [--stars] [--after "x,z:cw ..."] [--jobs J] [--seed S]
//
// Prints one JSON line per level: solvable, optimum, moves (one optimal
// solution, or with --stars one of the fewest moves that wins with three
// stars), threeStars, states, seconds. Every solution printed has been
// replayed by tarsel-sim from a fresh profile and won (with three stars for
// --stars). --budget K allows K moves in all; above what the level gives, the
// level is played with its moveCount raised to match. --after solves the
// board those moves leave (the in-game hint's question).
//
// Exit status: 0 when every level asked is solvable within its budget (with
// three stars for --stars), 1 otherwise, 2 on bad input or a failed search.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/FileOps.h"
#include "game/kit/XConst.h"
#include "game/level/LevelUtils.h"
#include "game/solver/ExactSolver.h"
#include "game/solver/MovePlayer.h"
#include "tools/common/CommandLine.h"

extern char** environ;

namespace {

using tarsel::LevelSource;
using tarsel::SolverOptions;
using tarsel::SolverResult;

constexpr int kExitUnsolvable = 1;
constexpr int kExitBadInput = 2;

const char* kUsage =
    "usage: tarsel-solve (--level N | --level-file PATH | --all) [--budget K] [--stars] "
    "[--after \"x,z:cw ...\"] [--jobs J] [--seed S]";

struct Options {
  int level = 0;
  std::string levelFile;
  bool all = false;
  int budget = -1;
  bool stars = false;
  std::string after;
  int jobs = 1;
  uint64_t seed = 1;
};

// Reads the command line strictly (tools/common/CommandLine.h): nothing
// when it is good, else the exit status to leave with.
std::optional<int> parse(int argc, char** argv, Options& o) {
  tarsel::CommandLine cli("tarsel-solve", kUsage);
  cli.integer("--level", o.level, 1, 100000, "N");
  cli.text("--level-file", o.levelFile, "PATH");
  cli.flag("--all", o.all);
  cli.integer("--budget", o.budget, 0, 200, "K");
  cli.flag("--stars", o.stars);
  cli.text("--after", o.after, "\"x,z:cw ...\"");
  cli.integer("--jobs", o.jobs, 1, 64, "J");
  cli.unsignedInteger("--seed", o.seed, "S");
  if (auto exit = cli.parseOrExit(argc, argv)) return exit;
  const int given = cli.given("--level") + cli.given("--level-file") + cli.given("--all");
  if (given != 1)
    return cli.fail("give exactly one of --level, --level-file and --all\n" + std::string(kUsage));
  if (o.all && cli.given("--after")) return cli.fail("--after needs one level");
  return std::nullopt;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "tarsel-solve: %s\n", message.c_str());
  return kExitBadInput;
}

std::string joined(const std::vector<std::string>& moves) {
  std::string out;
  for (const std::string& m : moves)
    out += (out.empty() ? "" : " ") + m;
  return out;
}

std::string selfDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// A file that disappears with this object, for a level played with a
// raised budget.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarsel-solve-level-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    path_ = pattern;
    if (!written) path_.clear();
  }
  ~TempFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Replays `moves` with tarsel-sim from a fresh profile: nullopt when the
// level is won (with three stars when asked), else what went wrong.
std::optional<std::string> check(const std::vector<std::string>& levelArgs,
                                 const std::string& moves, bool threeStars, uint64_t seed) {
  const std::string sim = selfDirectory() + "/tarsel-sim";
  std::vector<std::string> args = {sim};
  args.insert(args.end(), levelArgs.begin(), levelArgs.end());
  args.insert(args.end(), {"--moves", moves, "--seed", std::to_string(seed)});
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return "cannot make a pipe for tarsel-sim";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, sim.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return "cannot run " + sim;
  }
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "tarsel-sim refused the solution (status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
  const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
  if (!report.is_object()) return "tarsel-sim printed no report";
  const nlohmann::json& dialog = report.value("dialog", nlohmann::json());
  if (!dialog.is_object() || dialog.value("kind", "") != "LevelSuccess")
    return "the solution does not win when replayed";
  if (threeStars && dialog.value("collectedStars", 0) < 3)
    return "the solution wins with fewer than three stars when replayed";
  return std::nullopt;
}

// The moves left over once the level is played: its moveCount plus bonus
// moves. Counted the way the game counts them.
int levelBudget(const nlohmann::json& level) {
  int stars = 0;
  for (const auto& e : level.value("mapItemList", nlohmann::json::array()))
    if (e.is_object()) {
      const int type = e.value("entityType", 0);
      if (type == 100 || type == 2) ++stars;  // STAR, GAP_STAR
    }
  return level.value("moveCount", 0) + (stars < 3 ? 3 - stars : 0);
}

struct Outcome {
  bool solvable = false;
  bool badInput = false;
};

Outcome solveOne(const Options& opt, int number, const std::string& file, const std::string& text,
                 const std::vector<tarsel::SimMove>& after, const std::string& afterText) {
  Outcome outcome;
  nlohmann::ordered_json line;
  if (number > 0) {
    line["level"] = number;
  } else {
    line["levelFile"] = file;
  }
  auto printLine = [&] { std::printf("%s\n", line.dump().c_str()); };

  LevelSource source;
  source.number = number;
  source.text = text;
  source.name = file.empty() ? "level " + std::to_string(number) : file;
  SolverOptions so;
  so.threeStars = opt.stars;
  so.start = after;
  so.seed = opt.seed;
  so.jobs = opt.jobs;
  // A budget above the level's own is played as the level with more moves.
  std::optional<TempFile> raised;
  std::vector<std::string> levelArgs =
      number > 0 ? std::vector<std::string>{"--level", std::to_string(number)}
                 : std::vector<std::string>{"--level-file", file};
  if (opt.budget >= 0) {
    nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    if (!level.is_object() || !level.contains("moveCount") || !level["moveCount"].is_number()) {
      line["error"] = "the level has no moveCount";
      printLine();
      outcome.badInput = true;
      return outcome;
    }
    const int own = levelBudget(level);
    if (opt.budget > own) {
      level["moveCount"] = level["moveCount"].get<int>() + (opt.budget - own);
      raised.emplace(level.dump());
      if (raised->path().empty()) {
        line["error"] = "cannot write a temporary level file";
        printLine();
        outcome.badInput = true;
        return outcome;
      }
      source.number = 0;
      source.text = level.dump();
      levelArgs = {"--level-file", raised->path()};
    }
    so.maxMoves = opt.budget;
  }

  const SolverResult r = tarsel::Solve(source, so);
  if (!r.error.empty()) {
    line["error"] = r.error;
    printLine();
    outcome.badInput = true;
    return outcome;
  }
  const bool wanted = opt.stars ? r.threeStars.has_value() : r.optimum.has_value();
  const std::vector<std::string>& shown = opt.stars ? r.threeStarMoves : r.moves;
  line["solvable"] = wanted;
  line["budget"] = r.maxMoves;
  line["optimum"] = r.optimum ? nlohmann::ordered_json(*r.optimum) : nlohmann::ordered_json();
  line["moves"] = wanted ? nlohmann::ordered_json(joined(shown)) : nlohmann::ordered_json();
  // Without --stars the search stops at the optimum: a three-star win found
  // by then is the fewest moves for three stars, and none found says nothing.
  const bool starsKnown = opt.stars || r.threeStars.has_value();
  line["threeStars"] =
      r.threeStars ? nlohmann::ordered_json(*r.threeStars) : nlohmann::ordered_json();
  line["threeStarsSearched"] = starsKnown;
  line["states"] = r.states;
  line["boardsSettled"] = r.boardsSettled;
  line["seconds"] = std::round(r.seconds * 1000.0) / 1000.0;
  if (r.exhausted) line["exhausted"] = true;

  // Every solution printed is replayed from a fresh profile.
  auto verify = [&](const std::vector<std::string>& moves, bool stars) -> bool {
    const std::string all = afterText.empty() ? joined(moves) : afterText + " " + joined(moves);
    if (auto problem = check(levelArgs, all, stars, opt.seed)) {
      line["error"] = "check failed for '" + joined(moves) + "': " + *problem;
      return false;
    }
    return true;
  };
  bool checked = true;
  if (r.optimum && !(r.threeStars && r.moves == r.threeStarMoves)) checked = verify(r.moves, false);
  if (checked && r.threeStars) checked = verify(r.threeStarMoves, true);
  line["checked"] = checked;
  printLine();
  if (!checked) {
    outcome.badInput = true;
    return outcome;
  }
  outcome.solvable = wanted;
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (auto exit = parse(argc, argv, opt)) return *exit;
  std::string movesError;
  auto after = tarsel::parseMoves(opt.after, movesError);
  if (!after) return fail(movesError);
  engine::Log::setQuiet(true);

  // Shipped levels are read through the content folder the game uses.
  engine::Runtime runtime;
  tarsel::LevelUtils::SetTextProvider(tarsel::LevelUtils::FromResources(runtime.resources()));
  auto shipped = [&](int n) {
    return runtime.resources().loadText(std::string(tarsel::LevelUtils::LEVEL_PATH) +
                                        std::to_string(n));
  };

  std::vector<int> numbers;
  std::string fileText;
  if (opt.all) {
    // Chapters are written side by side, so a later one may ship first.
    for (int n = 1; n <= tarsel::XConst::MAX_LEVEL_COUNT; ++n)
      if (shipped(n)) numbers.push_back(n);
    if (numbers.empty()) return fail("no shipped levels found");
  } else if (opt.level > 0) {
    if (!shipped(opt.level)) return fail("no such level: " + std::to_string(opt.level));
    numbers.push_back(opt.level);
  } else {
    engine::FileRead read = engine::FileOps::readFile(opt.levelFile);
    if (!read.ok()) return fail(read.missing ? opt.levelFile + ": no such file" : read.error);
    fileText = read.bytes;
    numbers.push_back(0);
  }

  bool allSolvable = true, anyBad = false;
  for (int n : numbers) {
    const std::string text = n > 0 ? *shipped(n) : fileText;
    std::fflush(stdout);
    const Outcome o = solveOne(opt, n, opt.levelFile, text, *after, opt.after);
    std::fflush(stdout);
    allSolvable = allSolvable && o.solvable;
    anyBad = anyBad || o.badInput;
  }
  if (anyBad) return kExitBadInput;
  return allSolvable ? 0 : kExitUnsolvable;
}
