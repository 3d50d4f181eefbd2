/*
 * Turns level milestones into analytics events and hands them to the sink. SendLevelStartEvent()
 * sets the state that the later level events read, the level number and the start time; call it
 * first for each level, or they report the previous level and its clock. The senders all meet in
 * the vector form of SendEvent(), the one place that calls the sink.
 */
#include "game/Scripts/Analytics/FirebaseEvent.h"

#include <chrono>
#include <utility>

#include "engine/platform/PlatformServices.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {
namespace {

double systemSeconds() {
  using namespace std::chrono;
  // Fractional seconds; only the difference between two readings is used, so the epoch does not
  // matter.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string text(std::string_view value) {
  return std::string(value);
}

}  // namespace

FirebaseEvent& FirebaseEvent::GetInstance() {
  // Deliberately leaked, like the platform services it uses.
  static FirebaseEvent* instance =
      new FirebaseEvent(engine::PlatformServices::shared().analytics());
  return *instance;
}

// An empty clock falls back to the system clock. levelStartTime calls clock_ while it is
// initialized, so clock_ must be declared before it in the class: members initialize in
// declaration order, not in the order written here.
FirebaseEvent::FirebaseEvent(engine::AnalyticsSink& sink, Clock clock)
    : sink_(sink),
      clock_(clock ? std::move(clock) : Clock(systemSeconds)),
      levelStartTime(clock_()) {}

double FirebaseEvent::GetDuration() const {
  return clock_() - levelStartTime;
}

FirebaseEvent::Parameter FirebaseEvent::LevelParameter() const {
  // The explicit int64_t sends the level as an integer, while the duration goes out as a double.
  return {text(PARAM_LEVEL), int64_t{level}};
}

FirebaseEvent::Parameter FirebaseEvent::DurationParameter() const {
  return {text(PARAM_DURATION), GetDuration()};
}

void FirebaseEvent::SendLevelStartEvent(int startedLevel) {
  level = startedLevel;
  // Fail, success and retry events leave this time alone: for a level started at 100 s, a failure
  // at 142.5 s reports 42.5 and a retry at 150 s reports 50.
  levelStartTime = clock_();
  SendEvent(EVENT_LEVEL_START, {LevelParameter()});
}

void FirebaseEvent::SendLevelFailEvent() {
  SendEvent(EVENT_LEVEL_FAIL, {LevelParameter(), DurationParameter()});
}

void FirebaseEvent::SendLevelSuccessEvent(int movesLeft, int starsTotal, int starsLeft) {
  SendEvent(EVENT_LEVEL_SUCCESS, {LevelParameter(),
                                  DurationParameter(),
                                  {text(PARAM_MOVES_LEFT), int64_t{movesLeft}},
                                  {text(PARAM_STARS_TOTAL), int64_t{starsTotal}},
                                  {text(PARAM_STARS_LEFT), int64_t{starsLeft}}});
}

void FirebaseEvent::SendLevelSuccessRestartEvent(int movesLeft) {
  SendEvent(EVENT_LEVEL_RESTART,
            {LevelParameter(), DurationParameter(), {text(PARAM_MOVES_LEFT), int64_t{movesLeft}}});
}

void FirebaseEvent::SendLevelFailedTryAgainEvent(int movesLeft) {
  SendEvent(EVENT_LEVEL_TRY_AGAIN,
            {LevelParameter(), DurationParameter(), {text(PARAM_MOVES_LEFT), int64_t{movesLeft}}});
}

void FirebaseEvent::SendFeedbackEvent(FeedbackType feedbackType,
                                      NegativeFeedbackType negativeFeedbackType) {
  if (feedbackType == FeedbackType::Undefined) {
    VantorUtils::LogWarning("Level_Feedback without a verdict is not sent");
    return;
  }
  std::vector<Parameter> parameters = {LevelParameter(),
                                       {text(PARAM_TYPE), text(FeedbackTypeName(feedbackType))}};
  // The reason goes out only with a negative verdict; otherwise negativeFeedbackType is ignored.
  if (feedbackType == FeedbackType::Negative) {
    parameters.push_back(
        {text(PARAM_NEGATIVE_REASON), text(NegativeFeedbackTypeName(negativeFeedbackType))});
  }
  SendEvent(EVENT_LEVEL_FEEDBACK, parameters);
}

void FirebaseEvent::SendEvent(std::string_view name, std::string_view parameter, int value) {
  SendEvent(name, {{text(parameter), int64_t{value}}});
}

void FirebaseEvent::SendEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  // Delivery is the service's business; a refusal is already logged there.
  sink_.logEvent(text(name), parameters);
}

}  // namespace tarsel
