#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/FileOps.h"
#include "engine/platform/PlatformEnvironment.h"

namespace engine {

// The analytics service, kept on the device: each event becomes one JSON
// line appended to analytics.jsonl in the data directory,
//   {"event":"Level_Fail","params":{"Level":12,"Duration":95.5},"timestamp":1766437200000}
// with the parameters in the order given and the timestamp in milliseconds
// since the Unix epoch (UTC). Names follow the rules analytics services put
// on them (a letter first, then letters, digits and '_', at most 40), so an
// event that a real service would drop is refused here too.
class AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxTextLength = 100;

  struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
  };

  struct Options {
    // Empty: kFileName inside the data directory.
    std::string filePath;
    // Refuse every event as an unreachable service would. TARSEL_ANALYTICS_FAIL=1.
    bool fail = false;
    // Milliseconds since the Unix epoch; empty: the system clock.
    std::function<int64_t()> clock;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  AnalyticsSink();
  explicit AnalyticsSink(Options options);

  // Appends the event in one write; refusals and write errors come back as
  // the status (and a warning naming the event, never its values).
  FileStatus logEvent(const std::string& name, const std::vector<Parameter>& parameters);

  // Where the next event goes: the given file, else the data directory's
  // (looked up each time, so a profile moved to another folder takes its
  // events along); empty when there is neither.
  std::string filePath() const;
  size_t eventsWritten() const { return written_; }

  // Why a name would be refused; empty when it is fine.
  static std::string nameError(const std::string& name);

 private:
  Options options_;
  size_t written_ = 0;
};

}  // namespace engine
