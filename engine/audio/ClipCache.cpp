/*
 * Resolves clip paths to WAV files and keeps the decoded result. load() answers from the map when
 * it can, else checks the path and tries the roots in order. Failures are stored as nullptr, which
 * is why each path warns just once and a file added later is not noticed.
 */
#include "engine/audio/ClipCache.h"

#include <cstdlib>
#include <system_error>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceRoot.h"

namespace engine {

ClipCache::ClipCache(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

std::filesystem::path ClipCache::defaultSoundRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TARSEL_SOUND_DIR"); env && *env) return env;
#ifdef TARSEL_DEFAULT_SOUND_DIR
  return TARSEL_DEFAULT_SOUND_DIR;
#else
  return {};
#endif
}

ClipCache ClipCache::fromEnvironment(const std::filesystem::path& resourceRoot) {
  std::vector<std::filesystem::path> roots;
  if (auto sounds = defaultSoundRoot(); !sounds.empty()) roots.push_back(sounds);
  // The content folder goes last, so generated sounds take precedence; an empty path means
  // "resources" under the working directory.
  roots.push_back(resourceRoot.empty() ? std::filesystem::path("resources") : resourceRoot);
  return ClipCache(std::move(roots));
}

std::shared_ptr<const AudioClip> ClipCache::load(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<const AudioClip> found;
  std::string why;
  if (!ResourceRoot::isValidPath(path, &why)) {
    Log::warning("Audio clip \"" + std::string(path) + "\" is not a valid resource path: " + why);
  } else {
    std::string tried;
    bool decodeFailed = false;
    for (const auto& root : roots_) {
      auto file = ResourceRoot(root).fileFor(path, ".wav");
      // With an error code, a failed file check reads as "not there" instead of throwing.
      std::error_code ec;
      if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        tried += (tried.empty() ? "" : ", ") + (root / (std::string(path) + ".wav")).string();
        continue;
      }
      std::string error;
      if (auto clip = readWavFile(*file, error)) {
        clip->path = std::string(path);
        found = std::make_shared<const AudioClip>(std::move(*clip));
      } else {
        Log::warning("Audio clip \"" + std::string(path) + "\" does not decode: " + error);
        decodeFailed = true;
      }
      // The first root that has the file decides, even when it does not decode; later roots are
      // not tried.
      break;
    }
    // A decode failure has already logged its own warning.
    if (!found && !decodeFailed) {
      Log::warning("Audio clip \"" + std::string(path) + "\" not found (looked for " +
                   (tried.empty() ? std::string("no sound folder") : tried) +
                   "); it plays nothing");
    }
  }
  // Invalid, missing and undecodable paths are stored too.
  clips_.emplace(std::string(path), found);
  return found;
}

}  // namespace engine
