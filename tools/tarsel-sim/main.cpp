// tarsel-sim: plays a level without a window and prints what happened as JSON.
//
//   tarsel-sim --level N | --level-file PATH [--moves "x,z:cw 3,1:+x ..."]
//              [--data-dir DIR] [--seed S] [--seconds T] [--then BUTTON ...]
//   tarsel-sim --scene ScMain [--then NAME ...] [--moves "..."] [--data-dir DIR] ...
//   tarsel-sim --scene ScSplash [--init-url http(s)://HOST[:PORT]] [--then BtnClose|BtnUpdate]
//
// Each --then names a button the player presses once the outcome is in
// (e.g. "BtnNextLevel", "BtnRestartLevel", "BtnTryAgain"), in order; after
// each press the run waits for the next dialog or a board at rest.
//
// --scene ScMain starts in the menu on the profile as it is. Each --then then
// taps a menu button, a level marker ("Level7") or the back key ("BtnBack")
// while the menu is on screen, and a dialog button while a level is; the
// moves are played each time a level opens from the menu (before the --then
// names that follow). The report names the scene the run ended in.
//
// --scene ScSplash plays start-up: the splash asks the init service
// (--init-url, else TARSEL_INIT_URL; with neither there is no network) and
// the report tells the scene reached, what the splash received, which update
// dialog is open and the stored answer. --then presses the update dialog's
// BtnClose or BtnUpdate.
//
// Exit status: 0 after a run, 2 when the level cannot be played (no such
// level, malformed file, bad arguments), 3 when the game refused a move or a
// --then button could not be pressed (the report so far is still printed), 4
// after a full run during which the profile could not be written (the run
// played what was asked all the same).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "game/GameComponents.h"
#include "game/SceneHost.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Network/RequestManager.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"
#include "tools/common/CommandLine.h"
#include "tools/tarsel-sim/DialogPresser.h"
#include "tools/tarsel-sim/MenuPresser.h"
#include "tools/tarsel-sim/MovePlayer.h"
#include "tools/tarsel-sim/SimReport.h"
#include "tools/tarsel-sim/SplashRun.h"

namespace {

struct Options {
  int level = 0;  // number shown to the player, from 1
  std::string levelFile;
  std::string dataDir;
  uint64_t seed = 1;
  // Game seconds to play after the moves; the run ends sooner when a result
  // dialog opens, the moment the player sees the outcome.
  double seconds = 30.0;
  std::string moves;
  std::vector<std::string> presses;
  // "" : the level given by --level / --level-file, as before.
  std::string scene;
  std::string initUrl;
};

constexpr int kExitUnplayable = 2;
constexpr int kExitMoveRefused = 3;
constexpr int kExitNotSaved = 4;

int fail(const std::string& message) {
  std::fprintf(stderr, "tarsel-sim: %s\n", message.c_str());
  return kExitUnplayable;
}

const char* kUsage =
    "usage: tarsel-sim (--level N | --level-file PATH) [--moves \"x,z:cw x,z:+x ...\"] "
    "[--data-dir DIR] [--seed S] [--seconds T] [--then BUTTON ...]\n"
    "       tarsel-sim --scene ScMain [--then NAME ...] [--moves \"...\"] [--data-dir DIR] ...\n"
    "       tarsel-sim --scene ScSplash [--init-url http(s)://HOST[:PORT]] [--seconds T] "
    "[--then BtnClose|BtnUpdate ...]";

// Declares every option; a new one is one line here.
std::optional<int> parse(int argc, char** argv, Options& o) {
  tarsel::CommandLine cli("tarsel-sim", kUsage);
  // Level numbers count from 1; the profile holds indices up to MAX_LEVEL.
  cli.integer("--level", o.level, 1, tarsel::PlayerController::MAX_LEVEL + 1, "N");
  cli.text("--level-file", o.levelFile, "PATH");
  cli.text("--moves", o.moves, "\"x,z:cw ...\"");
  cli.texts("--then", o.presses, "BUTTON");
  cli.text("--data-dir", o.dataDir, "DIR");
  cli.unsignedInteger("--seed", o.seed, "S");
  cli.number("--seconds", o.seconds, 0, 3600, "T");
  cli.custom("--scene", "ScMain|ScSplash",
             [&o](const std::string& v) -> std::optional<std::string> {
               if (v != "ScMain" && v != "ScSplash") return "--scene takes ScMain or ScSplash";
               o.scene = v;
               return std::nullopt;
             });
  cli.custom("--init-url", "URL", [&o](const std::string& v) -> std::optional<std::string> {
    if (!tarsel::RequestManager::NormaliseOrigin(v)) return "expected http(s)://HOST[:PORT]";
    o.initUrl = v;
    return std::nullopt;
  });
  if (auto exit = cli.parseOrExit(argc, argv)) return exit;
  if (cli.given("--init-url") && o.scene != tarsel::XConst::SCENE_SPLASH)
    return cli.fail("--init-url goes with --scene ScSplash\n" + std::string(kUsage));
  if (o.scene == tarsel::XConst::SCENE_SPLASH) {
    if (cli.given("--level") || cli.given("--level-file") || cli.given("--moves"))
      return cli.fail("--scene ScSplash plays start-up, not a level\n" + std::string(kUsage));
    return std::nullopt;
  }
  if (cli.given("--scene")) {
    if (cli.given("--level") || cli.given("--level-file"))
      return cli.fail("--scene ScMain plays the levels the menu opens\n" + std::string(kUsage));
    return std::nullopt;
  }
  if (cli.given("--level") == cli.given("--level-file"))
    return cli.fail("give exactly one of --level and --level-file\n" + std::string(kUsage));
  return std::nullopt;
}

// A data directory of its own that disappears after the run, so the
// player's real profile is never touched.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-sim-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Plays from the menu: taps in order, the moves each time a level opens, and
// a report of the scene the run ends in (with the last level's outcome).
int runFromMenu(const Options& opt, const std::vector<tarsel::SimMove>& moves,
                engine::HeadlessHost& host) {
  using namespace tarsel;
  SceneHost scenes(host.runtime());
  nlohmann::ordered_json lastLevel;
  int levelIndex = -1;
  // The level's account is taken just before its scene goes.
  scenes.setOnLeaving([&](const std::string& from, const std::string&) {
    if (from != XConst::SCENE_GAMEPLAY) return;
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    if (auto* game = root ? root->getComponentInChildren<GameController>(true) : nullptr)
      lastLevel = buildSimReport(*game, host.elapsedSeconds(), levelIndex);
  });
  // A new launch: the landing page shows once, as after the splash.
  GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 1);
  std::string error;
  if (!scenes.load(XConst::SCENE_MAIN_MENU, &error)) return fail(error);
  host.advanceFrames(1);
  if (!findMenuController(host)) return fail("the menu scene has no MenuController");
  MenuPresser menuPresser(host, scenes);
  int playedEntry = 0;
  auto gameController = [&]() -> GameController* {
    if (scenes.current() != XConst::SCENE_GAMEPLAY) return nullptr;
    engine::Node* root = host.scene().find(GameController::GO_ROOT);
    return root ? root->getComponentInChildren<GameController>(true) : nullptr;
  };
  // A level just opened from the menu: play the moves, wait for the outcome.
  auto enterLevel = [&]() -> std::optional<std::string> {
    GameController* game = gameController();
    if (!game || playedEntry == scenes.loads()) return std::nullopt;
    playedEntry = scenes.loads();
    levelIndex = PlayerController::GetInstance().GetCurrentLevelIndex();
    host.advanceFrames(1);
    MovePlayer player(host, *game);
    if (!moves.empty()) player.waitUntilStill();
    for (const SimMove& move : moves)
      if (auto refusal = player.play(move)) return "move '" + move.text + "' refused: " + *refusal;
    host.advanceUntil([&] { return !game->openedDialogs.empty(); }, opt.seconds);
    return std::nullopt;
  };
  auto report = [&] {
    nlohmann::ordered_json out;
    if (GameController* game = gameController()) {
      out = buildSimReport(*game, host.elapsedSeconds(), levelIndex);
      out["menuStack"] = nlohmann::ordered_json::array();
    } else if (MenuController* menu = findMenuController(host)) {
      out = buildMenuReport(host, *menu);
      out["lastLevel"] = lastLevel;
      out["simSeconds"] = host.elapsedSeconds();
    }
    nlohmann::ordered_json full{{"scene", scenes.current()}};
    full.update(out);
    return full.dump(2);
  };
  for (const std::string& name : opt.presses) {
    std::optional<std::string> problem = enterLevel();
    if (!problem) {
      if (GameController* game = gameController()) {
        if (name == "BtnBack") {
          if (game->sharedData) game->sharedData->backKeyHeld = true;
          host.advanceFrames(1);
          if (GameController* still = gameController())
            if (still->sharedData) still->sharedData->backKeyHeld = false;
          host.advanceSeconds(1.0);
        } else {
          problem = DialogPresser(host, *game).press(name, opt.seconds);
        }
        // Leaving for the menu: let the menu come up before the next name.
        if (!problem && scenes.current() == XConst::SCENE_MAIN_MENU)
          menuPresser.settle(opt.seconds);
      } else {
        problem = menuPresser.press(name, opt.seconds);
      }
    }
    if (problem) {
      std::printf("%s\n", report().c_str());
      std::fprintf(stderr, "tarsel-sim: --then '%s': %s\n", name.c_str(), problem->c_str());
      return kExitMoveRefused;
    }
  }
  if (auto problem = enterLevel()) {
    std::printf("%s\n", report().c_str());
    std::fprintf(stderr, "tarsel-sim: %s\n", problem->c_str());
    return kExitMoveRefused;
  }
  std::printf("%s\n", report().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarsel;
  Options opt;
  if (auto exit = parse(argc, argv, opt)) return *exit;
  std::string movesError;
  auto moves = parseMoves(opt.moves, movesError);
  if (!moves) return fail(movesError);
  engine::Log::setQuiet(true);

  TempDir temp;
  std::string dataDir = opt.dataDir.empty() ? temp.path() : opt.dataDir;
  if (dataDir.empty()) return fail("cannot make a temporary data directory");
  PlayerController::ResetForDataDirectory(dataDir);
  if (!engine::DataDirectory::ready()) return fail(engine::DataDirectory::error());

  engine::HeadlessHost host({}, opt.seed);
  engine::Resources& resources = host.runtime().resources();
  registerGameComponents(resources.components());

  if (opt.scene == XConst::SCENE_SPLASH) {
    // Without a service to ask, the request meets no network at once.
    if (!opt.initUrl.empty()) {
      RequestManager::GetInstance().SetServiceOrigin(opt.initUrl);
    } else if (!engine::environmentText(engine::systemEnvironment(), "TARSEL_INIT_URL")) {
      engine::PlatformServices::shared().setHttpClient(engine::HttpClient::makeNull());
    }
    LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
    return RunSplash(host, opt.seconds, opt.presses);
  }
  if (!opt.scene.empty()) {
    LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
    return runFromMenu(opt, *moves, host);
  }

  // The level to play becomes the profile's current level, as the menu does.
  int levelIndex = opt.level - 1;
  std::string levelText;
  if (!opt.levelFile.empty()) {
    engine::FileRead read = engine::FileOps::readFile(opt.levelFile, GameLevel::MAX_FILE_BYTES);
    if (!read.ok()) return fail(read.missing ? opt.levelFile + ": no such file" : read.error);
    levelText = read.bytes;
    std::string error;
    if (!GameLevelJson::Parse(levelText, opt.levelFile, &error)) return fail(error);
    levelIndex = 0;
    std::string path = std::string(LevelUtils::LEVEL_PATH) + "1";
    LevelUtils::SetTextProvider(
        [path, levelText, &resources](const std::string& p) -> std::optional<std::string> {
          if (p == path) return levelText;
          return resources.loadText(p);
        });
  } else {
    LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
    std::string error;
    if (!LevelUtils::GetLevel(levelIndex, &error)) {
      return fail(error.empty() ? "no such level: " + std::to_string(opt.level) : error);
    }
  }
  PlayerController::GetInstance().StoreCurrentLevelIndex(levelIndex);

  std::string sceneError;
  if (!host.runtime().loadScene(XConst::SCENE_GAMEPLAY, &sceneError)) return fail(sceneError);
  engine::Node* root = host.scene().find(GameController::GO_ROOT);
  GameController* controller = root ? root->getComponentInChildren<GameController>(true) : nullptr;
  if (!controller) return fail("the gameplay scene has no GameController");

  const int playedLevelIndex = levelIndex;
  // A profile that cannot be written changes nothing in the run; it is said
  // once at the end.
  const auto savedNothing = [] {
    const auto& failure = FileController::WriteFailure();
    if (failure)
      std::fprintf(stderr, "tarsel-sim: progress cannot be saved: %s\n", failure->c_str());
    return failure.has_value();
  };
  auto report = [&] {
    return buildSimReport(*controller, host.elapsedSeconds(), playedLevelIndex).dump(2);
  };
  // The first frame starts the scene: the controller builds the board.
  host.advanceFrames(1);
  MovePlayer player(host, *controller);
  if (!moves->empty()) player.waitUntilStill();
  for (const SimMove& move : *moves) {
    if (auto refusal = player.play(move)) {
      std::printf("%s\n", report().c_str());
      std::fprintf(stderr, "tarsel-sim: move '%s' refused: %s\n", move.text.c_str(),
                   refusal->c_str());
      savedNothing();
      return kExitMoveRefused;
    }
  }
  host.advanceUntil([&] { return !controller->openedDialogs.empty(); }, opt.seconds);
  DialogPresser presser(host, *controller);
  for (const std::string& button : opt.presses) {
    if (auto problem = presser.press(button, opt.seconds)) {
      std::printf("%s\n", report().c_str());
      std::fprintf(stderr, "tarsel-sim: --then '%s': %s\n", button.c_str(), problem->c_str());
      savedNothing();
      return kExitMoveRefused;
    }
  }
  std::printf("%s\n", report().c_str());
  if (savedNothing()) return kExitNotSaved;
  return 0;
}
