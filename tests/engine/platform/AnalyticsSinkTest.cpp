/*
 * Checks that the analytics sink appends each accepted event to a file as one JSON line, and that
 * refused events leave no trace there. Events go in through logEvent(), whose result tells whether
 * the event was taken, and the tests read the file back through lines(). A temporary folder and a
 * fixed clock make the output exactly predictable.
 */
#include "engine/platform/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test_support::readText;

// Parses each line on its own, so an event spread over two lines would make the parser throw. The
// ordered JSON type keeps keys in file order, which the exact text comparison depends on.
std::vector<nlohmann::ordered_json> lines(const std::string& path) {
  std::vector<nlohmann::ordered_json> parsed;
  std::istringstream in(readText(path));
  for (std::string line; std::getline(in, line);)
    parsed.push_back(nlohmann::ordered_json::parse(line));
  return parsed;
}

class AnalyticsSinkTest : public ::testing::Test {
 protected:
  AnalyticsSink::Options options() {
    AnalyticsSink::Options o;
    o.filePath = dir / AnalyticsSink::kFileName;
    // A constant time in milliseconds, so the timestamp can be compared as literal text.
    o.clock = [] { return int64_t{1'766'437'200'123}; };
    return o;
  }
  test_support::TempDir dir;
};

TEST_F(AnalyticsSinkTest, EachEventIsOneLineWithItsParametersInOrderAndTyped) {
  AnalyticsSink sink(options());
  // The int64_t braces select the integer kind of parameter, which must come back as 12 and not
  // 12.0.
  ASSERT_TRUE(sink.logEvent("Level_Fail", {{"Level", int64_t{12}}, {"Duration", 95.5}}).ok());
  ASSERT_TRUE(sink.logEvent("Level_Feedback", {{"Type", std::string("Neg\"ative\n")}}).ok());
  ASSERT_TRUE(sink.logEvent("Empty", {}).ok());

  const auto events = lines(sink.filePath());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].dump(), R"({"event":"Level_Fail","params":{"Level":12,"Duration":95.5},)"
                              R"("timestamp":1766437200123})");
  EXPECT_TRUE(events[0]["params"]["Level"].is_number_integer());
  EXPECT_TRUE(events[0]["params"]["Duration"].is_number_float());
  EXPECT_EQ(events[1]["params"]["Type"], "Neg\"ative\n");
  // An event without parameters still carries an empty object, so readers need not handle a
  // missing or null value.
  EXPECT_TRUE(events[2]["params"].is_object());
}

TEST_F(AnalyticsSinkTest, EventsARealServiceWouldDropAreRefusedAndNotWritten) {
  struct Case {
    const char* why;
    std::string name;
    std::vector<AnalyticsSink::Parameter> params;
  };
  // Each entry breaks one rule only. The lengths sit just past the limit: 41 characters fail here,
  // while 40 pass at the end of the test.
  const std::vector<Case> cases = {
      {"empty name", "", {}},
      {"digit first", "1_Level", {}},
      {"space", "Level Start", {}},
      {"too long", std::string(41, 'a'), {}},
      {"bad parameter name", "Level_Start", {{"Level-1", int64_t{1}}}},
      {"duplicate parameter", "Level_Start", {{"Level", int64_t{1}}, {"Level", int64_t{2}}}},
      {"not a number", "Level_Fail", {{"Duration", std::numeric_limits<double>::quiet_NaN()}}},
      {"long text", "Level_Feedback", {{"Type", std::string(101, 'x')}}},
  };
  AnalyticsSink sink(options());
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(sink.logEvent(c.name, c.params).ok());
  }
  // Must be checked before the valid event below, which is the first one to be written.
  EXPECT_FALSE(FileOps::exists(sink.filePath()));
  // One log line per refusal, neither silent nor repeated.
  EXPECT_EQ(log.lines().size(), cases.size());
  EXPECT_TRUE(sink.logEvent(std::string(40, 'a'), {}).ok()) << "40 characters are allowed";
}

TEST_F(AnalyticsSinkTest, FailingServiceDropsEventsWithAWarning) {
  auto o = options();
  o.fail = [] {
    auto env = [](const char* name) -> const char* {
      return std::string(name) == "TARSEL_ANALYTICS_FAIL" ? "1" : nullptr;
    };
    // Takes the failure switch from the environment parser, so the variable's name and its effect
    // are tested together.
    return AnalyticsSink::Options::fromEnvironment(env).fail;
  }();
  AnalyticsSink sink(o);
  LogCapture log;
  EXPECT_FALSE(sink.logEvent("Level_Start", {{"Level", int64_t{1}}}).ok());
  EXPECT_TRUE(log.contains("Level_Start"));
  EXPECT_FALSE(FileOps::exists(sink.filePath()));
  EXPECT_EQ(sink.eventsWritten(), 0u);
}

}  // namespace
}  // namespace engine
