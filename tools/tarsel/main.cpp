// tarsel: the game.
//
//   tarsel [--level N] [--data-dir DIR] [--seed S] [--size WxH]
//          [--screenshot FILE.png --after SECONDS]
//
// Opens the window on the profile's current level (or level N, which becomes
// the current one). With --screenshot it renders offscreen for SECONDS of game
// time, saves the frame and exits. Without a display it says so and plays the
// level with the headless player instead.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "game/profile/PlayerController.h"
#include "game/GameWindow.h"

namespace {

struct Options {
  int level = 0;  // as shown to the player; 0: the profile's current level
  uint64_t seed = 1;
  int width = 540;
  int height = 960;
  std::string screenshot;
  double after = 2.0;
};

const char* kUsage =
    "usage: tarsel [--level N] [--data-dir DIR] [--seed S] [--size WxH] "
    "[--screenshot FILE.png --after SECONDS]";

int fail(const std::string& message) {
  std::fprintf(stderr, "tarsel: %s\n", message.c_str());
  return 2;
}

std::optional<std::string> parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    try {
      if (arg == "--level" && (v = value())) {
        size_t used = 0;
        o.level = std::stoi(*v, &used);
        if (used != v->size() || o.level < 1) return "--level takes a level number from 1";
      } else if (arg == "--seed" && (v = value())) {
        o.seed = std::stoull(*v);
      } else if (arg == "--size" && (v = value())) {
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
        if (!(o.after >= 0) || o.after > 600) return "--after takes 0 to 600 seconds";
      } else if (arg == "--data-dir" || arg.rfind("--data-dir=", 0) == 0) {
        if (arg == "--data-dir") ++i;  // read by DataDirectory below
      } else if (arg == "--help" || arg == "-h") {
        return std::string(kUsage);
      } else {
        return "unknown or incomplete argument '" + arg + "'\n" + kUsage;
      }
    } catch (const std::exception&) {
      return "bad value for " + arg;
    }
  }
  return std::nullopt;
}

// The headless player lives next to this program.
int playHeadless(int levelNumber, const char* const* argv, int argc) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path sim = self.parent_path() / "tarsel-sim";
  std::vector<std::string> args{sim.string(), "--level", std::to_string(levelNumber)};
  auto dataDir = engine::DataDirectory::fromArguments(argc, argv).dir;
  if (dataDir) {
    args.push_back("--data-dir");
    args.push_back(*dataDir);
  }
  std::vector<char*> raw;
  for (std::string& a : args)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  std::fflush(stdout);
  execv(raw[0], raw.data());
  return fail("cannot run " + sim.string());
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
  if (opt.level > 0) player.SetCurrentLevelIndex(opt.level - 1);
  const int levelNumber = player.GetCurrentLevelIndex() + 1;

  GameWindow game({opt.width, opt.height, opt.screenshot.empty(), opt.seed});
  if (!game.error().empty()) {
    if (!opt.screenshot.empty()) return fail(game.error());
    std::printf("tarsel: %s; playing level %d headless\n", game.error().c_str(), levelNumber);
    return playHeadless(levelNumber, argv, argc);
  }
  std::string error;
  if (!game.start(&error)) return fail(error);
  if (!opt.screenshot.empty()) {
    if (!game.screenshot(opt.after, opt.screenshot, &error)) return fail(error);
    std::printf("tarsel: level %d after %.2f s saved to %s\n", levelNumber, opt.after,
                opt.screenshot.c_str());
    return 0;
  }
  game.run();
  return 0;
}
