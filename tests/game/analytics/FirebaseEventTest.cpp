/*
 * Sends analytics events through a real sink into a file in a temporary folder, then reads the
 * file back and compares each event's name and parameters as JSON. Starting a level sets the level
 * number and the start time that later level events build on. The clock is a plain number that the
 * test moves forward, so durations are exact. The JSON type keeps keys in their written order, so
 * the text comparisons check that order too.
 */
#include "game/Scripts/Analytics/FirebaseEvent.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tarsel {
namespace {

using Json = nlohmann::ordered_json;

class FirebaseEventTest : public ::testing::Test {
 protected:
  // The folder must exist before the sink member is built.
  static std::filesystem::path makeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-analytics-XXXXXX");
    // mkdtemp replaces the X characters inside the string itself, so pattern then holds the real
    // folder name. ADD_FAILURE is used because a fatal assertion cannot return from a function
    // that yields a value.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing, so cleanup cannot fail a
    // test.
    std::filesystem::remove_all(dir_, ignored);
  }
  engine::AnalyticsSink::Options sinkOptions() {
    engine::AnalyticsSink::Options o;
    o.filePath = (dir_ / engine::AnalyticsSink::kFileName).string();
    return o;
  }
  // Every event written so far, as the analytics service would receive it.
  std::vector<Json> sent() const {
    std::vector<Json> events;
    std::ifstream in(dir_ / engine::AnalyticsSink::kFileName);
    // The sink writes one JSON object per line. A file that does not exist yields an empty list.
    for (std::string line; std::getline(in, line);)
      events.push_back(Json::parse(line));
    return events;
  }
  static std::vector<std::string> names(const std::vector<Json>& events) {
    std::vector<std::string> result;
    for (const Json& e : events)
      result.push_back(e["event"]);
    return result;
  }

  // Members are built in the order they are declared: the sink needs this folder, and analytics
  // needs the sink and reads the clock below.
  std::filesystem::path dir_ = makeDir();
  engine::AnalyticsSink sink{sinkOptions()};
  double seconds = 1000.0;
  FirebaseEvent analytics{sink, [this] { return seconds; }};
};

TEST_F(FirebaseEventTest, LevelEventsCarryTheLevelAndTheSecondsSinceItStarted) {
  analytics.SendLevelStartEvent(12);
  seconds += 95.5;
  analytics.SendLevelFailEvent();
  seconds += 10;
  // Duration still counts from the level start, not from the failure: 95.5 + 10 = 105.5. Zero
  // moves left is written out, not dropped.
  analytics.SendLevelFailedTryAgainEvent(0);
  // A second start resets the clock base, so the success below reports 30.25 and not 135.75.
  analytics.SendLevelStartEvent(12);
  seconds += 30.25;
  analytics.SendLevelSuccessEvent(4, 3, 1);
  // No time has passed since the success, so the restart carries the same duration.
  analytics.SendLevelSuccessRestartEvent(4);

  const auto events = sent();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0]["params"].dump(), R"({"Level":12})");
  EXPECT_EQ(events[1]["event"], "Level_Fail");
  EXPECT_EQ(events[1]["params"].dump(), R"({"Level":12,"Duration":95.5})");
  EXPECT_EQ(events[2]["event"], "Level_Try_Again");
  EXPECT_EQ(events[2]["params"].dump(), R"({"Level":12,"Duration":105.5,"Moves_Left":0})");
  EXPECT_EQ(events[4]["event"], "Level_Success");
  EXPECT_EQ(events[4]["params"].dump(),
            R"({"Level":12,"Duration":30.25,"Moves_Left":4,"Stars_Total":3,"Stars_Left":1})");
  EXPECT_EQ(events[5]["event"], "Level_Restart");
  EXPECT_EQ(events[5]["params"].dump(), R"({"Level":12,"Duration":30.25,"Moves_Left":4})");
  EXPECT_TRUE(events[1]["params"]["Duration"].is_number_float());
  EXPECT_TRUE(events[0]["timestamp"].is_number_integer());
}

TEST_F(FirebaseEventTest, FeedbackNamesTheVerdictAndOnlyANegativeOneItsReason) {
  analytics.SendLevelStartEvent(3);
  analytics.SendFeedbackEvent(FeedbackType::Negative, NegativeFeedbackTypeFromIndex(1));
  // The reason passed with a positive or neutral verdict must not reach the event.
  analytics.SendFeedbackEvent(FeedbackType::Positive, NegativeFeedbackType::Unsolvable);
  analytics.SendFeedbackEvent(FeedbackType::Neutral, NegativeFeedbackType::Easy);
  {
    engine::LogCapture quiet;  // the kit log may say why nothing was sent
    analytics.SendFeedbackEvent(FeedbackType::Undefined, NegativeFeedbackType::Easy);
  }
  analytics.SendEvent("Custom_Event", "Count", 7);

  const auto events = sent();
  // Six calls give five events, as the undefined verdict sends none.
  EXPECT_EQ(names(events),
            (std::vector<std::string>{"Level_Start", "Level_Feedback", "Level_Feedback",
                                      "Level_Feedback", "Custom_Event"}));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[1]["params"].dump(),
            R"({"Level":3,"Type":"Negative","Negative_Reason":"Hard"})");
  EXPECT_EQ(events[2]["params"].dump(), R"({"Level":3,"Type":"Positive"})");
  EXPECT_EQ(events[3]["params"].dump(), R"({"Level":3,"Type":"Neutral"})");
  // A custom event carries just its own parameter, even though level 3 is running.
  EXPECT_EQ(events[4]["params"].dump(), R"({"Count":7})");
}

TEST(FeedbackNamesTest, DropDownEntriesMapToReasons) {
  EXPECT_EQ(NegativeFeedbackTypeName(NegativeFeedbackTypeFromIndex(0)), "Easy");
  EXPECT_EQ(NegativeFeedbackTypeName(NegativeFeedbackTypeFromIndex(2)), "Unsolvable");
  // An index below the list falls back to the first reason.
  EXPECT_EQ(NegativeFeedbackTypeName(NegativeFeedbackTypeFromIndex(-1)), "Easy");
  EXPECT_EQ(FeedbackTypeName(FeedbackType::Undefined), "Undefined");
}

}  // namespace
}  // namespace tarsel
