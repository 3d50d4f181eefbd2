/*
 * Holds integer preferences in a map that mirrors a small text file. Construction parses the whole
 * file or keeps nothing from it; after that, setInt() and deleteKey() change the map, set dirty_
 * and write at once through writeIfNeeded(). A failed write leaves dirty_ set, so a later call
 * tries again even if it changes nothing itself.
 */
#include "engine/platform/Preferences.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

// Far more than any real preferences file; a bigger one is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

// '\r' counts as a space so that files with CRLF line ends parse; '\n' never gets here from
// load(), which splits on it.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back()))
    s.remove_suffix(1);
  return s;
}

// Succeeds only when from_chars consumes the whole text: "-5" gives -5, while "12x" stops at the x
// and is refused, as are "+5" and numbers too large for int.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

Preferences::Preferences(std::string filePath) : filePath_(std::move(filePath)) {
  load();
}

std::string Preferences::defaultPath() {
  if (!DataDirectory::ready()) return {};
  return (std::filesystem::path(DataDirectory::path()) / kFileName).string();
}

// These rules keep save() and load() symmetrical: a key that broke one would be read back as a
// comment, split at the wrong place or trimmed to a different key.
std::string Preferences::keyError(std::string_view key) {
  if (key.empty()) return "preference key is empty";
  if (key.find_first_of("=\n\r") != std::string_view::npos)
    return "preference key contains '=' or a line break";
  if (key.front() == '#') return "preference key starts with '#'";
  if (trim(key).size() != key.size()) return "preference key starts or ends with a space";
  return {};
}

void Preferences::load() {
  if (filePath_.empty()) return;
  const FileRead read = FileOps::readFile(filePath_);
  if (read.missing) return;
  if (!read.ok()) {
    Log::warning("preferences: " + read.error + "; using defaults");
    return;
  }
  // Drops the entries already parsed from earlier lines too. dirty_ stays false, so the bad file
  // is left on disk until a change or save().
  const auto corrupt = [&](const std::string& why) {
    values_.clear();
    Log::warning("preferences file " + filePath_ + " is corrupt (" + why + "); using defaults");
  };
  if (read.bytes.size() > kMaxFileBytes) return corrupt("larger than 64 KiB");

  std::string_view rest = read.bytes;
  for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
    const size_t newline = rest.find('\n');
    // Without a final newline the count is npos, and substr then takes all that remains.
    const std::string_view line = trim(rest.substr(0, newline));
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (line.empty() || line.front() == '#') continue;

    const std::string where = "line " + std::to_string(lineNumber);
    // The first '=' splits the line, so "a=b=3" has key "a" and value "b=3", which parseInt
    // refuses.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return corrupt(where + " has no '='");
    const std::string_view key = trim(line.substr(0, equals));
    if (!keyError(key).empty()) return corrupt(where + ": " + keyError(key));
    const std::optional<int> value = parseInt(trim(line.substr(equals + 1)));
    if (!value) return corrupt(where + ": value is not a whole number in range");
    // When a key appears twice, the later line wins.
    values_.insert_or_assign(std::string(key), *value);
  }
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

FileStatus Preferences::setInt(std::string_view key, int value) {
  if (std::string why = keyError(key); !why.empty()) {
    Log::warning(why + "; not stored");
    return FileStatus{why};
  }
  const auto it = values_.find(key);
  // Storing the same value again costs no write, unless an earlier one failed.
  if (it != values_.end() && it->second == value) return writeIfNeeded();
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
  return writeIfNeeded();
}

FileStatus Preferences::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return writeIfNeeded();
  values_.erase(it);
  dirty_ = true;
  return writeIfNeeded();
}

FileStatus Preferences::save() {
  if (filePath_.empty()) return FileStatus{"preferences have no file to be saved to"};
  std::string text = "# Tarsel preferences: key=value, one per line\n";
  for (const auto& [key, value] : values_)
    text += key + "=" + std::to_string(value) + "\n";
  FileStatus status = FileOps::writeFileAtomic(filePath_, text);
  if (status.ok()) {
    dirty_ = false;
  } else {
    Log::error("preferences not saved: " + status.error);
  }
  return status;
}

FileStatus Preferences::writeIfNeeded() {
  return dirty_ ? save() : FileStatus{};
}

}  // namespace engine
