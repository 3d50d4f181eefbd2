#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/FileOps.h"

namespace engine {

// Small integers kept by name across runs. The file is plain text, one
// "key=value" per line (blank lines and lines starting with '#' are skipped,
// spaces around key and value are allowed), read once on construction and
// rewritten atomically on every change, so a crash loses at most the change
// being made. A file that cannot be read or parsed is ignored as a whole
// with a logged warning: every key reads as its default, and the next change
// writes a clean file.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.ini";

  // Reads `filePath`; a missing file is simply empty. An empty path keeps
  // everything in memory and save() reports that nothing can be written.
  explicit Preferences(std::string filePath);
  // The preferences file inside the data directory (empty when there is no
  // usable data directory).
  static std::string defaultPath();

  int getInt(std::string_view key, int defaultValue) const;
  bool hasKey(std::string_view key) const;

  // Keys must be non-empty, without '=', line breaks or surrounding spaces,
  // and must not start with '#'; a bad key is refused with an error and
  // nothing is stored. When the file cannot be written the value is still
  // kept for this run, the error is returned and logged, and the next change
  // or save() tries again.
  FileStatus setInt(std::string_view key, int value);
  // Removing a key that is not there changes nothing and succeeds.
  FileStatus deleteKey(std::string_view key);
  // Writes the current values now.
  FileStatus save();

  const std::string& filePath() const { return filePath_; }

  // Why a key would be refused; empty when it is fine.
  static std::string keyError(std::string_view key);

 private:
  void load();
  FileStatus writeIfNeeded();

  std::string filePath_;
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;  // memory holds changes the file does not
};

}  // namespace engine
