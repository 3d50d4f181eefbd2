// tarsel: the game.
//
//   tarsel [--level N | --level-file PATH] [--data-dir DIR] [--seed S] [--size WxH]
//          [--screenshot FILE.png [--moves "x,z:cw ..."] --after SECONDS]
//
// Opens the window on the profile's current level (or level N, which becomes
// the current one). With --screenshot it renders offscreen for SECONDS of game
// time (after playing the moves, as the headless player does), saves the
// frame and exits. Without a display it says so and plays the
// level with the headless player instead.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileOps.h"
#include "game/GameWindow.h"
#include "game/level/GameLevelJson.h"
#include "game/profile/PlayerController.h"
#include "tools/tarsel-sim/MovePlayer.h"

namespace {

// Turns the command line into one of three runs: a window to play in, an offscreen run that saves
// one frame, or a child process running the headless player when there is no display. The main
// function settles the data directory first, then the current level in the profile, and only then
// checks for a display, because each step relies on the one before. A level file is parsed once to
// reject bad input, and its text is what the game window receives. Failures that main detects go
// through one helper that prints to stderr and yields exit status 2.
struct Options {
  int level = 0;  // as shown to the player; 0: the profile's current level
  uint64_t seed = 1;
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::string levelFile;
  std::string moves;
  // Game seconds, used only together with a screenshot path, as are the moves.
  double after = 2.0;
};

const char* kUsage =
    "usage: tarsel [--level N | --level-file PATH] [--data-dir DIR] [--seed S] [--size WxH] "
    "[--screenshot FILE.png [--moves \"x,z:cw ...\"] --after SECONDS]";

int fail(const std::string& message) {
  std::fprintf(stderr, "tarsel: %s\n", message.c_str());
  return 2;
}

// Fills the options from argv and returns the text of the first problem, or nullopt when all
// arguments were accepted. A repeated option overwrites its earlier value.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument by advancing the loop index. At the end of argv it returns nullopt,
    // so the && test fails and the chain falls through to the "unknown or incomplete" message. The
    // name is compared first, so only a matching option consumes a value.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    try {
      if (arg == "--level" && (v = value())) {
        size_t used = 0;
        o.level = std::stoi(*v, &used);
        // stoi stops at the first character that is not a digit, so "3x" gives 3 with used 1
        // against a size of 2 and is refused.
        if (used != v->size() || o.level < 1) return "--level takes a level number from 1";
      } else if (arg == "--moves" && (v = value())) {
        o.moves = *v;
      } else if (arg == "--level-file" && (v = value())) {
        o.levelFile = *v;
      } else if (arg == "--seed" && (v = value())) {
        o.seed = std::stoull(*v);
      } else if (arg == "--size" && (v = value())) {
        // For "540x960" the split is at index 3, giving "540" and "960".
        size_t x = v->find('x');
        if (x == std::string::npos) return "--size takes WIDTHxHEIGHT";
        o.width = std::stoi(v->substr(0, x));
        o.height = std::stoi(v->substr(x + 1));
        if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
          return "--size takes 16 to 8192 pixels a side";
      } else if (arg == "--screenshot" && (v = value())) {
        o.screenshot = *v;
      } else if (arg == "--after" && (v = value())) {
        o.after = std::stod(*v);
        // Written as a negation so that NaN, which stod accepts, is refused too.
        if (!(o.after >= 0) || o.after > 600) return "--after takes 0 to 600 seconds";
      } else if (arg == "--data-dir" || arg.rfind("--data-dir=", 0) == 0) {
        // The separate form has to step over its value, or the directory would be reported as an
        // unknown argument.
        if (arg == "--data-dir") ++i;  // read by DataDirectory below
      } else if (arg == "--help" || arg == "-h") {
        return std::string(kUsage);
      } else {
        return "unknown or incomplete argument '" + arg + "'\n" + kUsage;
      }
    } catch (const std::exception&) {
      // The number conversions throw on text without a number and on values out of range.
      return "bad value for " + arg;
    }
  }
  return std::nullopt;
}

// Runs a program (no shell) and returns what it printed; nullopt when it
// could not run or failed.
std::optional<std::string> runAndRead(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  // These pointers refer into args, so its strings must stay unchanged until execv.
  std::vector<char*> raw;
  for (std::string& a : args)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  std::fflush(stdout);
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(raw[0], raw.data());
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the nonzero status makes the parent return nullopt.
    _exit(127);
  }
  // While the parent held a write end open, the read loop below would never see end of file.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  // Reads to the end before waiting: a child blocked on a full pipe would never exit.
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// Without a display the headless player (next to this program) plays the
// level, and its report is told in one line.
int playHeadless(int levelNumber, const std::string& levelFile, const char* const* argv, int argc) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path sim = self.parent_path() / "tarsel-sim";
  std::vector<std::string> args{sim.string(), "--level", std::to_string(levelNumber)};
  // The headless player accepts exactly one of the two level options, so the list is replaced, not
  // extended.
  if (!levelFile.empty()) args = {sim.string(), "--level-file", levelFile};
  auto dataDir = engine::DataDirectory::fromArguments(argc, argv).dir;
  // Passed on because the headless player otherwise uses a temporary directory instead of this
  // profile.
  if (dataDir) {
    args.push_back("--data-dir");
    args.push_back(*dataDir);
  }
  auto out = runAndRead(args);
  if (!out) return fail("the headless player could not play level " + std::to_string(levelNumber));
  // With exceptions turned off, malformed text gives a discarded value, which is tested next.
  auto report = nlohmann::json::parse(*out, nullptr, false);
  if (report.is_discarded() || !report.is_object())
    return fail("unreadable report from " + sim.string());
  std::string dialog = "no result dialog";
  if (report.contains("dialog") && report["dialog"].is_object())
    dialog = report["dialog"].value("kind", std::string("a")) + " dialog opened";
  std::printf("tarsel: level %d \"%s\": %s after %.1f s, %d moves left, fruit %d of %d, %s\n",
              levelNumber, report.value("levelName", std::string("?")).c_str(),
              report.value("state", std::string("?")).c_str(), report.value("simSeconds", 0.0),
              report.value("movesLeft", 0), report.value("fruitsCollected", 0),
              report.value("fruitsTotal", 0), dialog.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarsel;
  Options opt;
  if (auto problem = parse(argc, argv, opt)) return fail(*problem);
  auto dataArg = engine::DataDirectory::fromArguments(argc, argv);
  if (!dataArg.error.empty()) return fail(dataArg.error);
  if (dataArg.dir) engine::DataDirectory::setExplicit(*dataArg.dir);
  if (engine::DataDirectory::path().empty()) return fail("no folder to keep the profile in");

  PlayerController& player = PlayerController::GetInstance();
  // The profile counts from 0: --level 3 stores index 2, and the next line turns it back into 3
  // for messages.
  if (opt.level > 0) player.SetCurrentLevelIndex(opt.level - 1);
  const int levelNumber = player.GetCurrentLevelIndex() + 1;

  std::string noDisplay;
  if (!engine::WindowedApp::displayAvailable(&noDisplay)) {
    // A screenshot needs the display check to pass as well, since the headless player reports JSON
    // and draws no image.
    if (!opt.screenshot.empty()) return fail(noDisplay);
    std::printf("tarsel: %s; playing level %d headless\n", noDisplay.c_str(), levelNumber);
    return playHeadless(levelNumber, opt.levelFile, argv, argc);
  }
  std::string levelText;
  if (!opt.levelFile.empty()) {
    engine::FileRead read = engine::FileOps::readFile(opt.levelFile);
    if (!read.ok()) return fail(read.missing ? opt.levelFile + ": no such file" : read.error);
    levelText = read.bytes;
    std::string error;
    if (!GameLevelJson::Parse(levelText, opt.levelFile, &error)) return fail(error);
  }
  GameWindow game({opt.width, opt.height, opt.screenshot.empty(), opt.seed, levelText});
  if (!game.error().empty()) return fail(game.error());
  std::string error;
  if (!game.start(&error)) return fail(error);
  if (!opt.screenshot.empty()) {
    std::string movesError;
    auto moves = parseMoves(opt.moves, movesError);
    if (!moves) return fail(movesError);
    if (!moves->empty()) {
      game.host().advanceFrames(1);  // the controller builds the board
      // Inside this block the name hides the PlayerController reference declared above.
      MovePlayer player(game.host(), *game.controller());
      player.waitUntilStill();
      for (const SimMove& move : *moves) {
        if (auto refusal = player.play(move))
          return fail("move '" + move.text + "' refused: " + *refusal);
      }
    }
    if (!game.screenshot(opt.after, opt.screenshot, &error)) return fail(error);
    std::printf("tarsel: level %d after %.2f s saved to %s\n", levelNumber, opt.after,
                opt.screenshot.c_str());
    return 0;
  }
  game.run();
  return 0;
}
