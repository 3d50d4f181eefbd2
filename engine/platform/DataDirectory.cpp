/*
 * Picks the application's data folder, creates it and remembers the outcome for the whole process.
 * Scanning the command line and the resolution rule keep no state. setExplicit() and reset() only
 * mark the kept choice stale, and whichever of path(), ready() or error() is called next resolves
 * again. Those five calls share one State guarded by its mutex.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/FileOps.h"

namespace engine {
namespace {

constexpr std::string_view kOption = "--data-dir";

struct State {
  std::mutex mutex;
  std::optional<std::string> explicitDir;
  bool resolved = false;
  std::string path;
  std::string error;
};

State& state() {
  // Built on first use, so calls from other static initialisers find it ready.
  static State s;
  return s;
}

// Caller holds the mutex.
void resolveOnce(State& s) {
  if (s.resolved) return;
  // Set before the attempt, so a failure is kept and logged once too, not retried on each call.
  s.resolved = true;
  s.path =
      DataDirectory::resolve(s.explicitDir, [](const char* name) { return std::getenv(name); });
  if (s.path.empty()) {
    s.error =
        "no data directory: pass --data-dir DIR or set TARSEL_DATA_DIR, XDG_DATA_HOME or HOME; "
        "nothing will be saved";
  } else if (FileStatus made = FileOps::makeDirectories(s.path); !made.ok()) {
    // s.path keeps the folder's name here, so a non-empty path() does not mean ready().
    s.error = "data directory unusable (" + made.error + "); nothing will be saved";
  } else {
    // Clears a message left by an earlier choice.
    s.error.clear();
    return;
  }
  Log::error(s.error);
}

std::string nonEmpty(const char* value) {
  return value ? std::string(value) : std::string();
}

}  // namespace

DataDirectory::Argument DataDirectory::fromArguments(int argc, const char* const* argv) {
  Argument result;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    std::string_view value;
    if (arg == kOption) {
      // A following option is a forgotten value, not a folder named "--x".
      const bool hasValue = i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-';
      // An error also drops a folder taken from an earlier option.
      if (!hasValue) return Argument{std::nullopt, "--data-dir needs a folder: --data-dir DIR"};
      value = argv[++i];
    } else if (arg.starts_with(kOption) && arg[kOption.size()] == '=') {
      // The bare option was matched above, so arg is longer here and the index just past the
      // option is in range; --data-dir=/tmp/a yields /tmp/a.
      value = arg.substr(kOption.size() + 1);
    } else {
      continue;
    }
    if (value.empty()) return Argument{std::nullopt, "--data-dir needs a folder: --data-dir=DIR"};
    result.dir = std::string(value);
  }
  return result;
}

std::string DataDirectory::resolve(const std::optional<std::string>& explicitDir,
                                   const Environment& env) {
  namespace fs = std::filesystem;
  // An empty explicit folder falls through to the environment.
  if (explicitDir && !explicitDir->empty()) return *explicitDir;
  if (std::string dir = nonEmpty(env("TARSEL_DATA_DIR")); !dir.empty()) return dir;
  // A relative XDG_DATA_HOME is invalid by that convention and is skipped.
  if (std::string xdg = nonEmpty(env("XDG_DATA_HOME")); fs::path(xdg).is_absolute())
    return (fs::path(xdg) / "tarsel").string();
  if (std::string home = nonEmpty(env("HOME")); !home.empty())
    return (fs::path(home) / ".local" / "share" / "tarsel").string();
  return {};
}

void DataDirectory::setExplicit(std::string dir) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.explicitDir = std::move(dir);
  s.resolved = false;
}

void DataDirectory::reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.explicitDir.reset();
  s.resolved = false;
}

std::string DataDirectory::path() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  resolveOnce(s);
  return s.path;
}

bool DataDirectory::ready() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  resolveOnce(s);
  return s.error.empty();
}

std::string DataDirectory::error() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  resolveOnce(s);
  return s.error;
}

}  // namespace engine
