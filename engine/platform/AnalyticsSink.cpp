/*
 * Checks analytics events and appends the accepted ones to a local file, one JSON object per line.
 * logEvent() tests the event name, the failure option and the path, then checks the parameters
 * while building the object, and writes only after all of that has passed. The file is opened and
 * closed for each event, and written_ grows only after a successful append.
 */
#include "engine/platform/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

// Wall-clock time can step back when the system clock is changed, so timestamps need not rise down
// the file.
int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

FileStatus appendLine(const std::string& path, const std::string& line) {
  // Creates a missing file but not a missing directory, which comes back as an open error.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return {"cannot open " + path + ": " + std::strerror(errno)};
  // One write per line: with O_APPEND a line is never interleaved or cut by
  // another writer of the same file.
  size_t done = 0;
  // After a partial write the loop goes on from the first unwritten byte; a call interrupted by a
  // signal is simply repeated.
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before close(), which may overwrite errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      return {"cannot write " + path + ": " + why};
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only on close, so its result counts too.
  if (::close(fd) != 0) return {"cannot close " + path + ": " + std::strerror(errno)};
  return {};
}

}  // namespace

AnalyticsSink::Options AnalyticsSink::Options::fromEnvironment(const PlatformEnvironment& env) {
  Options options;
  options.fail = environmentFlag(env, "TARSEL_ANALYTICS_FAIL", false);
  return options;
}

AnalyticsSink::AnalyticsSink() : AnalyticsSink(Options{}) {}

AnalyticsSink::AnalyticsSink(Options options) : options_(std::move(options)) {
  // Filled in once here so that logEvent() can call the clock without a check.
  if (!options_.clock) options_.clock = systemMillis;
}

std::string AnalyticsSink::filePath() const {
  if (!options_.filePath.empty()) return options_.filePath;
  // The empty path is the signal on which logEvent() refuses the event.
  if (!DataDirectory::ready()) return {};
  return DataDirectory::path() + "/" + kFileName;
}

std::string AnalyticsSink::nameError(const std::string& name) {
  if (name.empty()) return "name is empty";
  if (name.size() > kMaxNameLength) {
    return "name \"" + name + "\" is longer than " + std::to_string(kMaxNameLength);
  }
  // The cast is needed because isalpha is undefined for negative values, which bytes above 127
  // become where char is signed.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) {
    return "name \"" + name + "\" must start with a letter";
  }
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') {
      return "name \"" + name + "\" may hold only letters, digits and '_'";
    }
  }
  return {};
}

FileStatus AnalyticsSink::logEvent(const std::string& name,
                                   const std::vector<Parameter>& parameters) {
  auto refuse = [&](const std::string& why) {
    Log::warning("analytics event \"" + name + "\" dropped: " + why);
    return FileStatus{why};
  };
  if (std::string error = nameError(name); !error.empty()) return refuse("event " + error);
  if (options_.fail) return refuse("analytics service unavailable");
  const std::string path = filePath();
  if (path.empty()) return refuse("no data directory");

  // The ordered type keeps parameters as the caller gave them instead of sorting them by name.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  std::set<std::string> seen;
  for (const Parameter& p : parameters) {
    if (std::string error = nameError(p.name); !error.empty()) {
      return refuse("parameter " + error);
    }
    // Without this check a repeated name would silently replace the earlier value.
    if (!seen.insert(p.name).second) return refuse("parameter \"" + p.name + "\" given twice");
    // JSON has no NaN or infinity, and the library would write null in their place.
    if (const auto* number = std::get_if<double>(&p.value); number && !std::isfinite(*number)) {
      return refuse("parameter \"" + p.name + "\" is not a finite number");
    }
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      // Counts bytes, not characters: an é in UTF-8 uses two.
      if (text->size() > kMaxTextLength) {
        return refuse("parameter \"" + p.name + "\" is longer than " +
                      std::to_string(kMaxTextLength));
      }
    }
    std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
  }
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = std::move(params);
  line["timestamp"] = options_.clock();
  // Replacement keeps a bad byte in a text from making the line unreadable.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  FileStatus status = appendLine(path, text);
  if (!status.ok()) return refuse(status.error);
  ++written_;
  return status;
}

}  // namespace engine
