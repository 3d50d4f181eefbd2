// tarsel-level: level tools for designers and CI.
//
//   tarsel-level grid2json [--name TEXT] [--short-name lvl_N] [--creator TEXT]
//                          [--moves N] [--biome B] [--fruit N[,N...]] [GRID_FILE | -]
//   tarsel-level json2grid (LEVEL_FILE | --level N)
//   tarsel-level validate  (LEVEL_FILE | --level N | --all) ...
//   tarsel-level show      (LEVEL_FILE | --level N | --grid "TOKENS")
//   tarsel-level table     [--figures FILE] [--write DOC]
//
// grid2json reads the text grid from a file, or standard input ("-" or no
// file), and prints the level JSON. json2grid prints the grid; what the grid
// cannot hold goes to standard error, with the grid2json options that give
// back the rest. validate checks the rules the game relies on. table prints
// the level table of docs/content.md (scripts/content-table keeps it).
//
// Exit status: 0 when all is well; 1 when validate finds a broken level or
// json2grid had to leave something out; 2 for bad arguments or input that
// cannot be read (no such file, not JSON, a grid the parser refuses).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileOps.h"
#include "engine/resources/ResourceRoot.h"
#include "game/devtools/LevelGrid.h"
#include "game/devtools/LevelValidator.h"
#include "game/devtools/MapBuilderDorrickParser.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "tools/tarsel-level/BoardPicture.h"
#include "tools/tarsel-level/LevelTable.h"

namespace {

using namespace tarsel;

constexpr int kExitOk = 0;
constexpr int kExitFindings = 1;
constexpr int kExitUnreadable = 2;

// Level and grid files are small; anything bigger is not one.
constexpr size_t kMaxInputBytes = GameLevel::MAX_FILE_BYTES;

const char* kUsage =
    "usage: tarsel-level grid2json [--name TEXT] [--short-name lvl_N] [--creator TEXT]\n"
    "                              [--moves N] [--biome B] [--fruit N[,N...]] [GRID_FILE | -]\n"
    "       tarsel-level json2grid (LEVEL_FILE | --level N)\n"
    "       tarsel-level validate  (LEVEL_FILE | --level N | --all) ...\n"
    "       tarsel-level show      (LEVEL_FILE | --level N | --grid \"TOKENS\")\n"
    "       tarsel-level table     [--figures FILE] [--write DOC]";

int Fail(const std::string& message) {
  std::fprintf(stderr, "tarsel-level: %s\n", message.c_str());
  return kExitUnreadable;
}

int Usage(const std::string& problem) {
  return Fail(problem + "\n" + kUsage);
}

std::optional<int> ReadInt(const std::string& text, int min, int max) {
  try {
    size_t used = 0;
    const long value = std::stol(text, &used);
    if (used != text.size() || value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A file's text, "-" for standard input; nothing, with `error`, when it
// cannot be read.
std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
  if (path == "-") {
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
      text.append(buffer, n);
      if (text.size() > kMaxInputBytes) {
        error = "standard input: more than " + std::to_string(kMaxInputBytes) + " bytes";
        return std::nullopt;
      }
    }
    return text;
  }
  engine::FileRead read = engine::FileOps::readFile(path);
  if (!read.ok()) {
    error = read.missing ? path + ": no such file" : read.error;
    return std::nullopt;
  }
  if (read.bytes.size() > kMaxInputBytes) {
    error = path + ": more than " + std::to_string(kMaxInputBytes) + " bytes, not a level";
    return std::nullopt;
  }
  return std::move(read.bytes);
}

// A level named on the command line: a file, or a shipped level by number.
struct LoadedLevel {
  std::string source;
  std::unique_ptr<GameLevel> level;
};

std::optional<LoadedLevel> LoadLevel(const std::string& path, int number, std::string& error) {
  LoadedLevel loaded;
  std::optional<std::string> text;
  if (number > 0) {
    loaded.source = std::string(LevelUtils::LEVEL_PATH) + std::to_string(number);
    text = LevelUtils::GetLevelAsStr(number, &error);
  } else {
    loaded.source = path == "-" ? "standard input" : path;
    text = ReadInput(path, error);
  }
  if (!text) return std::nullopt;
  loaded.level = GameLevelJson::Parse(*text, loaded.source, &error);
  if (!loaded.level) return std::nullopt;
  return loaded;
}

// Shell-quoted for the hint json2grid prints.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int Grid2Json(const std::vector<std::string>& args) {
  LevelGrid::Options options;
  std::string path = "-";
  bool havePath = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--name" && hasValue) {
      options.levelName = args[++i];
    } else if (arg == "--short-name" && hasValue) {
      options.levelShortName = args[++i];
    } else if (arg == "--creator" && hasValue) {
      options.levelCreatorName = args[++i];
    } else if (arg == "--moves" && hasValue) {
      auto moves = ReadInt(args[++i], 1, GameLevel::MAX_MOVE_COUNT);
      if (!moves) {
        return Usage("--moves takes a move budget of 1 to " +
                     std::to_string(GameLevel::MAX_MOVE_COUNT));
      }
      options.moveCount = *moves;
    } else if (arg == "--biome" && hasValue) {
      auto biome = ReadInt(args[++i], 0, 16);
      if (!biome) return Usage("--biome takes a biome number 0-16");
      options.biomeType = static_cast<BiomeTypeEnum>(*biome);
    } else if (arg == "--fruit" && hasValue) {
      std::istringstream list(args[++i]);
      for (std::string item; std::getline(list, item, ',');) {
        auto count = ReadInt(item, 0, GameLevel::MAX_FRUIT_COUNT);
        if (!count) {
          return Usage("--fruit takes fruit counts of 0 to " +
                       std::to_string(GameLevel::MAX_FRUIT_COUNT) +
                       " separated by commas, e.g. 3 or 2,3");
        }
        options.fruitCounts.push_back(*count);
      }
      if (options.fruitCounts.empty()) return Usage("--fruit takes at least one count");
    } else if ((arg.empty() || arg[0] != '-' || arg == "-") && !havePath) {
      path = arg;
      havePath = true;
    } else {
      return Usage("grid2json: unknown or incomplete argument '" + arg + "'");
    }
  }
  std::string error;
  auto grid = ReadInput(path, error);
  if (!grid) return Fail(error);
  MapBuilderDorrickParser parser;
  auto level = LevelGrid::FromGrid(*grid, options, parser, &error);
  const std::string source = path == "-" ? "standard input" : path;
  for (const std::string& warning : parser.warnings)
    std::fprintf(stderr, "tarsel-level: %s: warning: %s\n", source.c_str(), warning.c_str());
  if (!level) return Fail(source + ": " + error);
  std::fputs(LevelGrid::FileText(*level).c_str(), stdout);
  return kExitOk;
}

// One level from the arguments: LEVEL_FILE, "-" or --level N.
std::optional<LoadedLevel> OneLevel(const std::vector<std::string>& args, const char* command,
                                    int& exitCode) {
  std::string path;
  int number = 0;
  if (args.size() == 2 && args[0] == "--level") {
    auto n = ReadInt(args[1], 1, 1000000);
    if (!n) {
      exitCode = Usage(std::string(command) + ": --level takes a level number from 1");
      return std::nullopt;
    }
    number = *n;
  } else if (args.size() == 1 && (args[0] == "-" || args[0][0] != '-')) {
    path = args[0];
  } else {
    exitCode = Usage(std::string(command) + ": give one level file or --level N");
    return std::nullopt;
  }
  std::string error;
  auto loaded = LoadLevel(path, number, error);
  if (!loaded) exitCode = Fail(error);
  return loaded;
}

int Json2Grid(const std::vector<std::string>& args) {
  int exitCode = kExitOk;
  auto loaded = OneLevel(args, "json2grid", exitCode);
  if (!loaded) return exitCode;
  const GameLevel& level = *loaded->level;
  std::vector<std::string> losses;
  const std::string grid = LevelGrid::ToGrid(level, &losses, true);
  std::printf("%s\n", grid.c_str());
  for (const std::string& loss : losses)
    std::fprintf(stderr, "tarsel-level: %s: cannot be written in the grid: %s\n",
                 loaded->source.c_str(), loss.c_str());

  // What grid2json needs to give the rest back.
  const LevelGrid::Options options = LevelGrid::OptionsOf(level);
  std::string hint;
  if (!options.levelName.empty()) hint += " --name " + Quote(options.levelName);
  if (!options.levelShortName.empty()) hint += " --short-name " + Quote(options.levelShortName);
  if (!options.levelCreatorName.empty()) hint += " --creator " + Quote(options.levelCreatorName);
  if (options.moveCount > 0) hint += " --moves " + std::to_string(options.moveCount);
  if (options.biomeType != BiomeTypeEnum::DEFAULT) {
    hint += " --biome " + std::to_string(static_cast<int>(options.biomeType));
  }
  if (!options.fruitCounts.empty()) {
    std::string list;
    for (int32_t n : options.fruitCounts)
      list += (list.empty() ? "" : ",") + std::to_string(n);
    hint += " --fruit " + list;
  }
  if (!hint.empty()) std::fprintf(stderr, "tarsel-level: grid2json options:%s\n", hint.c_str());
  return losses.empty() ? kExitOk : kExitFindings;
}

int Validate(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("validate: give level files, --level N or --all");
  std::vector<std::pair<std::string, int>> targets;  // path, or shipped number
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--level" && i + 1 < args.size()) {
      auto n = ReadInt(args[++i], 1, 1000000);
      if (!n) return Usage("validate: --level takes a level number from 1");
      targets.emplace_back("", *n);
    } else if (args[i] == "--all") {
      // Every shipped level. Chapters are written side by side, so a later
      // one may ship before an earlier one.
      for (int n = 1; n <= XConst::MAX_LEVEL_COUNT; ++n) {
        std::string ignored;
        if (LevelUtils::GetLevelAsStr(n, &ignored)) targets.emplace_back("", n);
      }
      if (targets.empty()) return Fail("validate --all: no shipped level found");
    } else if (args[i] == "-" || args[i][0] != '-') {
      targets.emplace_back(args[i], 0);
    } else {
      return Usage("validate: unknown argument '" + args[i] + "'");
    }
  }
  int worst = kExitOk;
  for (const auto& [path, number] : targets) {
    std::string error;
    auto loaded = LoadLevel(path, number, error);
    if (!loaded) {
      std::fprintf(stderr, "tarsel-level: %s\n", error.c_str());
      worst = kExitUnreadable;
      continue;
    }
    const LevelValidator::Result result = LevelValidator::Check(*loaded->level);
    const char* source = loaded->source.c_str();
    for (const std::string& line : result.errors)
      std::fprintf(stderr, "%s: error: %s\n", source, line.c_str());
    for (const std::string& line : result.warnings)
      std::fprintf(stderr, "%s: warning: %s\n", source, line.c_str());
    if (result.ok()) {
      std::printf("%s: ok\n", source);
    } else if (worst == kExitOk) {
      worst = kExitFindings;
    }
  }
  return worst;
}

// The level table of docs/content.md: every shipped level, with the solver's
// figures read from FIGURES (tarsel-solve --stars output, one line a level).
// Printed, or with --write DOC put between the table markers of DOC.
int Table(const std::vector<std::string>& args) {
  std::string figuresPath, docPath;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--figures" && i + 1 < args.size()) {
      figuresPath = args[++i];
    } else if (args[i] == "--write" && i + 1 < args.size()) {
      docPath = args[++i];
    } else {
      return Usage("table: unknown or incomplete argument '" + args[i] + "'");
    }
  }
  std::string error;
  std::map<int, LevelFigures> figures;
  if (!figuresPath.empty()) {
    engine::FileRead read = engine::FileOps::readFile(figuresPath);
    if (!read.ok()) return Fail(read.missing ? figuresPath + ": no such file" : read.error);
    figures = ReadLevelFigures(read.bytes);
  }
  std::vector<std::unique_ptr<GameLevel>> held;
  std::vector<std::pair<int, const GameLevel*>> levels;
  for (int n = 1; n <= XConst::MAX_LEVEL_COUNT; ++n) {
    std::string missing;
    if (!LevelUtils::GetLevelAsStr(n, &missing)) break;
    auto loaded = LoadLevel("", n, error);
    if (!loaded) return Fail(error);
    held.push_back(std::move(loaded->level));
    levels.emplace_back(n, held.back().get());
  }
  if (levels.empty()) return Fail("table: no shipped level found");
  const std::string table = LevelTable(levels, figures);
  if (docPath.empty()) {
    std::fputs(table.c_str(), stdout);
    return kExitOk;
  }
  engine::FileRead doc = engine::FileOps::readFile(docPath);
  if (!doc.ok()) return Fail(doc.missing ? docPath + ": no such file" : doc.error);
  auto updated = WithLevelTable(doc.bytes, table, error);
  if (!updated) return Fail(docPath + ": " + error);
  const engine::FileStatus written = engine::FileOps::writeFileAtomic(docPath, *updated);
  if (!written.ok()) return Fail(docPath + ": " + written.error);
  return kExitOk;
}

int Show(const std::vector<std::string>& args);

}  // namespace

int main(int argc, char** argv) {
  LevelUtils::SetTextProvider([](const std::string& path) {
    return engine::ResourceRoot::fromEnvironment(TARSEL_DEFAULT_RESOURCE_DIR).readText(path);
  });
  if (argc < 2) return Usage("give a command");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "grid2json") return Grid2Json(args);
  if (command == "json2grid") return Json2Grid(args);
  if (command == "validate") return Validate(args);
  if (command == "show") return Show(args);
  if (command == "table") return Table(args);
  if (command == "--help" || command == "-h") {
    std::puts(kUsage);
    return kExitOk;
  }
  return Usage("unknown command '" + command + "'");
}

namespace {

int Show(const std::vector<std::string>& args) {
  std::unique_ptr<GameLevel> level;
  if (args.size() == 2 && args[0] == "--grid") {
    MapBuilderDorrickParser parser;
    std::string error;
    level = LevelGrid::FromGrid(args[1], {}, parser, &error);
    for (const std::string& warning : parser.warnings)
      std::fprintf(stderr, "tarsel-level: --grid: warning: %s\n", warning.c_str());
    if (!level) return Fail("--grid: " + error);
  } else {
    int exitCode = kExitOk;
    auto loaded = OneLevel(args, "show", exitCode);
    if (!loaded) return exitCode;
    level = std::move(loaded->level);
  }
  std::fputs(BoardPicture(*level).c_str(), stdout);
  return kExitOk;
}

}  // namespace
