#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by resource path ("_TarselContent/XAudio/Sfx/UiClick0" is
// "<root>/_TarselContent/XAudio/Sfx/UiClick0.wav"), looked for in each root
// in turn and decoded once. A path that finds nothing, or a file that does not
// decode, logs one warning naming the path and stays missing.
class ClipCache {
 public:
  explicit ClipCache(std::vector<std::filesystem::path> roots);
  // The build's generated sounds first (TARSEL_SOUND_DIR, else the folder the
  // build wrote them to), then the content folder.
  static ClipCache fromEnvironment(const std::filesystem::path& resourceRoot);
  // TARSEL_SOUND_DIR when set and not empty, else the build's sound folder;
  // empty when neither is known.
  static std::filesystem::path defaultSoundRoot();

  const std::vector<std::filesystem::path>& roots() const { return roots_; }
  // nullptr when the clip is missing (warned once per path).
  std::shared_ptr<const AudioClip> load(std::string_view path);
  size_t size() const { return clips_.size(); }

 private:
  std::vector<std::filesystem::path> roots_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
