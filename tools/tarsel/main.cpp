// tarsel: the game.
//
//   tarsel [--level N | --level-file PATH | --scene ScSplash|ScMain|ScGame] [--data-dir DIR]
//          [--seed S] [--size WxH] [--moves "x,z:cw ..."] [--then NAME ...]
//          [--screenshot FILE.png --after SECONDS] [--dev] [--init-url http(s)://HOST[:PORT]]
//          [--edit N]
//
// Opens the window on the splash, which asks the init service (--init-url,
// else TARSEL_INIT_URL) and goes on to the menu (a screenshot starts on the
// menu), or with --level on level N (which becomes
// the current one) after playing the moves as the headless player does. In
// the menu, --then names (buttons, "Level7" markers, "BtnBack") are tapped
// first, as the headless player taps them.
// With --screenshot it renders offscreen for SECONDS of game time, saves the
// frame and exits; unless --data-dir names one, it plays on a fresh
// temporary profile. Without a display it says so and plays the level with
// the headless player instead. --dev opens a developer session: the
// developer panel, the frame-time overlay, the kit log and the map editor's
// panel in the level. --edit N opens a developer session on the map editor's
// board, with shipped level N imported.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileOps.h"
#include "game/GameWindow.h"
#include "game/SceneHost.h"
#include "game/Scripts/Network/RequestManager.h"
#include "game/Scripts/Utils/VantorUtils.h"
#ifdef TARSEL_DEVTOOLS
#include "game/devtools/MapBuilderScript.h"
#include "game/devtools/panel/MapEditorPanel.h"
#endif
#include "game/kit/VantorConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"
#include "tools/common/CommandLine.h"
#include "tools/tarsel-sim/MenuPresser.h"
#include "tools/tarsel-sim/MovePlayer.h"

namespace {

struct Options {
  int level = 0;  // as shown to the player; 0: the profile's current level
  uint64_t seed = 1;
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::string levelFile;
  std::string dataDir;
  std::string moves;
  double after = 2.0;
  bool dev = false;
  int edit = 0;  // shipped level to open in the map editor; 0: none
  std::string scene;
  std::vector<std::string> presses;
  std::string initUrl;
};

const char* kUsage =
    "usage: tarsel [--level N | --level-file PATH | --scene ScSplash|ScMain|ScGame] "
    "[--data-dir DIR] [--seed S] [--size WxH] [--moves \"x,z:cw ...\"] [--then NAME ...] "
    "[--screenshot FILE.png --after SECONDS] [--dev] [--init-url http(s)://HOST[:PORT]] "
    "[--edit N]";

int fail(const std::string& message) {
  std::fprintf(stderr, "tarsel: %s\n", message.c_str());
  return 2;
}

// Declares every option; a new one is one line here.
std::optional<int> parse(int argc, char** argv, Options& o) {
  tarsel::CommandLine cli("tarsel", kUsage);
  // Level numbers count from 1; the profile holds indices up to MAX_LEVEL.
  cli.integer("--level", o.level, 1, tarsel::PlayerController::MAX_LEVEL + 1, "N");
  cli.text("--level-file", o.levelFile, "PATH");
  cli.text("--data-dir", o.dataDir, "DIR");
  cli.unsignedInteger("--seed", o.seed, "S");
  cli.custom("--size", "WxH", [&o](const std::string& v) -> std::optional<std::string> {
    const size_t x = v.find('x');
    const auto w = tarsel::CommandLine::wholeNumber(std::string_view(v).substr(0, x));
    const auto h = x == std::string::npos
                       ? std::nullopt
                       : tarsel::CommandLine::wholeNumber(std::string_view(v).substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
      return "expected WIDTHxHEIGHT, 16 to 8192 pixels a side";
    o.width = static_cast<int>(*w);
    o.height = static_cast<int>(*h);
    return std::nullopt;
  });
  cli.text("--moves", o.moves, "\"x,z:cw ...\"");
  cli.text("--screenshot", o.screenshot, "FILE.png");
  cli.number("--after", o.after, 0, 600, "SECONDS");
  cli.flag("--dev", o.dev);
  cli.custom("--scene", "ScSplash|ScMain|ScGame",
             [&o](const std::string& v) -> std::optional<std::string> {
               if (v != "ScSplash" && v != "ScMain" && v != "ScGame")
                 return "expected ScSplash, ScMain or ScGame";
               o.scene = v;
               return std::nullopt;
             });
  cli.custom("--init-url", "URL", [&o](const std::string& v) -> std::optional<std::string> {
    if (!tarsel::RequestManager::NormaliseOrigin(v)) return "expected http(s)://HOST[:PORT]";
    o.initUrl = v;
    return std::nullopt;
  });
  cli.texts("--then", o.presses, "NAME");
  cli.integer("--edit", o.edit, 1, tarsel::PlayerController::MAX_LEVEL + 1, "N");
  if (auto exit = cli.parseOrExit(argc, argv)) return exit;
  if (o.edit > 0 && (cli.given("--scene") || !o.presses.empty()))
    return cli.fail("--edit opens the level scene; it goes without --scene and --then\n" +
                    std::string(kUsage));
  // The editor's panel wants room beside the board.
  if (o.edit > 0 && !cli.given("--size")) {
    o.width = 1280;
    o.height = 800;
  }
  if (cli.given("--after") && !cli.given("--screenshot"))
    return cli.fail("--after goes with --screenshot\n" + std::string(kUsage));
  return std::nullopt;
}

// Runs a program (no shell) and returns its exit status (-1 when it could
// not run or did not exit) and what it printed.
std::pair<int, std::string> runAndRead(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  std::vector<char*> raw;
  for (std::string& a : args)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  std::fflush(stdout);
  pid_t child = fork();
  if (child < 0) return {-1, ""};
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(raw[0], raw.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Without a display the headless player (next to this program) plays the
// level, and its report is told in one line.
int playHeadless(int levelNumber, const Options& opt) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path sim = self.parent_path() / "tarsel-sim";
  std::vector<std::string> args{sim.string(), "--level", std::to_string(levelNumber)};
  if (!opt.levelFile.empty()) args = {sim.string(), "--level-file", opt.levelFile};
  args.insert(args.end(), {"--seed", std::to_string(opt.seed)});
  if (!opt.moves.empty()) args.insert(args.end(), {"--moves", opt.moves});
  if (!opt.dataDir.empty()) args.insert(args.end(), {"--data-dir", opt.dataDir});
  // 4: the level was played but the profile could not be saved (the player
  // said why on standard error); the run is told all the same.
  constexpr int kNotSaved = 4;
  const auto [status, out] = runAndRead(args);
  if (status != 0 && status != kNotSaved)
    return fail("the headless player could not play level " + std::to_string(levelNumber));
  auto report = nlohmann::json::parse(out, nullptr, false);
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
  return status;
}

// A profile folder in the temporary directory, removed when the run ends.
struct ScratchProfile {
  std::string path;
  bool make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
  ~ScratchProfile() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace tarsel;
  Options opt;
  if (auto exit = parse(argc, argv, opt)) return *exit;
  if (opt.dev || opt.edit > 0) {
    VantorConst::EnableDevelopment();
    VantorUtils::shouldLog = true;
  }
#ifndef TARSEL_DEVTOOLS
  if (opt.edit > 0) return fail("--edit needs a build with the developer tools (TARSEL_DEVTOOLS)");
#endif
  // A screenshot is a scripted run: it plays on a profile of its own, so it
  // never spends the lives or moves the level of the player's real one.
  ScratchProfile scratch;
  if (opt.dataDir.empty() && !opt.screenshot.empty()) {
    if (!scratch.make()) return fail("cannot make a temporary profile folder");
    opt.dataDir = scratch.path;
  }
  if (!opt.dataDir.empty()) engine::DataDirectory::setExplicit(opt.dataDir);
  if (!engine::DataDirectory::ready()) return fail(engine::DataDirectory::error());

  std::string movesError;
  const auto moves = parseMoves(opt.moves, movesError);
  if (!moves) return fail(movesError);
  std::string levelText;
  if (!opt.levelFile.empty()) {
    engine::FileRead read = engine::FileOps::readFile(opt.levelFile, GameLevel::MAX_FILE_BYTES);
    if (!read.ok()) return fail(read.missing ? opt.levelFile + ": no such file" : read.error);
    levelText = read.bytes;
    std::string error;
    if (!GameLevelJson::Parse(levelText, opt.levelFile, &error)) return fail(error);
  }
  // The level must exist before it is stored as the current one: a stored
  // number with no file would make every later start fail.
  const engine::ResourceRoot content = engine::Runtime::defaultResourceRoot();
  LevelUtils::SetTextProvider(
      [content](const std::string& path) { return content.readText(path); });
  PlayerController& player = PlayerController::GetInstance();
  if (opt.level > 0 && opt.levelFile.empty()) {
    std::string error;
    if (!LevelUtils::GetLevel(opt.level - 1, &error))
      return fail(error.empty() ? "no such level: " + std::to_string(opt.level) : error);
  }
  if (opt.level > 0) player.SetCurrentLevelIndex(opt.level - 1);
  const int levelNumber = player.GetCurrentLevelIndex() + 1;

  std::string noDisplay;
  if (!engine::WindowedApp::displayAvailable(&noDisplay)) {
    if (!opt.screenshot.empty()) return fail(noDisplay);
    std::printf("tarsel: %s; playing level %d headless\n", noDisplay.c_str(), levelNumber);
    return playHeadless(levelNumber, opt);
  }
  // A level asked for opens at once; otherwise the game starts on the splash
  // (a picture, on the menu).
  std::string scene = opt.scene;
  if (scene.empty()) {
    scene = opt.level > 0 || !opt.levelFile.empty() || opt.edit > 0 ? "ScGame"
            : opt.screenshot.empty()                                ? "ScSplash"
                                                                    : "ScMain";
  }
  if (!opt.initUrl.empty()) RequestManager::GetInstance().SetServiceOrigin(opt.initUrl);
  GameWindow::Options window{opt.width, opt.height, opt.screenshot.empty(), opt.seed, levelText};
  window.scene = scene;
  GameWindow game(window);
  if (!game.error().empty()) return fail(game.error());
  std::string error;
  if (!game.start(&error)) return fail(error);
#ifdef TARSEL_DEVTOOLS
  // The level scene gets the map editor before its first frame, so the
  // gameplay controller finds it.
  std::unique_ptr<MapEditorPanel> editorPanel;
  if (VantorConst::IsDevelopmentEnabled) {
    editorPanel = std::make_unique<MapEditorPanel>(game);
    game.setOverlay(editorPanel.get());
    if (opt.edit > 0 && editorPanel->editor()) {
      editorPanel->editor()->levelToImport = opt.edit;
      editorPanel->editor()->ImportJson();
      // The level's first frame, then the editor's board in its place, so a
      // picture taken later shows the board as it runs.
      game.host().advanceFrames(1);
      if (!editorPanel->EditNow()) editorPanel->StartEditing();
    }
  }
#endif
  if (!opt.presses.empty()) {
    game.host().advanceFrames(1);
    MenuPresser presser(game.host(), *game.scenes());
    for (const std::string& name : opt.presses)
      if (auto problem = presser.press(name, 30)) return fail("--then '" + name + "': " + *problem);
  }
  // Moves are played at once, before the player (or the picture) sees the board.
  if (!moves->empty() && game.controller()) {
    game.host().advanceFrames(1);  // the controller builds the board
    MovePlayer mover(game.host(), *game.controller());
    mover.waitUntilStill();
    for (const SimMove& move : *moves) {
      if (auto refusal = mover.play(move))
        return fail("move '" + move.text + "' refused: " + *refusal);
    }
  }
  if (!opt.screenshot.empty()) {
    if (!game.screenshot(opt.after, opt.screenshot, &error)) return fail(error);
    const std::string shown = game.controller() ? "level " + std::to_string(levelNumber)
                              : game.menu()     ? std::string("the menu")
                                                : std::string("the splash");
    std::printf("tarsel: %s after %.2f s saved to %s\n", shown.c_str(), opt.after,
                opt.screenshot.c_str());
    return 0;
  }
  game.run();
  return 0;
}
