#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AnalyticsSink.h"
#include "game/Scripts/Analytics/FeedbackType.h"
#include "game/Scripts/Analytics/NegativeFeedbackType.h"

namespace tarsel {

// The one sender of analytics events. It remembers the level and the moment
// of the last level start, so every later event of that level carries the
// level number and the seconds spent. The names are what the reports are
// built on: never change one alone.
class FirebaseEvent {
 public:
  static constexpr std::string_view EVENT_LEVEL_START = "Level_Start";
  static constexpr std::string_view EVENT_LEVEL_FAIL = "Level_Fail";
  static constexpr std::string_view EVENT_LEVEL_SUCCESS = "Level_Success";
  static constexpr std::string_view EVENT_LEVEL_RESTART = "Level_Restart";
  static constexpr std::string_view EVENT_LEVEL_TRY_AGAIN = "Level_Try_Again";
  static constexpr std::string_view EVENT_LEVEL_FEEDBACK = "Level_Feedback";
  static constexpr std::string_view PARAM_LEVEL = "Level";
  static constexpr std::string_view PARAM_DURATION = "Duration";
  static constexpr std::string_view PARAM_MOVES_LEFT = "Moves_Left";
  static constexpr std::string_view PARAM_STARS_TOTAL = "Stars_Total";
  static constexpr std::string_view PARAM_STARS_LEFT = "Stars_Left";
  static constexpr std::string_view PARAM_TYPE = "Type";
  static constexpr std::string_view PARAM_NEGATIVE_REASON = "Negative_Reason";

  using Parameter = engine::AnalyticsSink::Parameter;
  // Seconds on the local clock; empty: the system clock.
  using Clock = std::function<double()>;

  // Created on first use with the platform's analytics; never destroyed.
  static FirebaseEvent& GetInstance();

  explicit FirebaseEvent(engine::AnalyticsSink& sink, Clock clock = {});

  // `level` is the level number (index + 1).
  void SendLevelStartEvent(int level);
  void SendLevelFailEvent();
  // Moves left including bonus moves, the level's stars and those not collected.
  void SendLevelSuccessEvent(int movesLeft, int starsTotal, int starsLeft);
  void SendLevelSuccessRestartEvent(int movesLeft);
  void SendLevelFailedTryAgainEvent(int movesLeft);
  // "Negative_Reason" goes only with a negative verdict; Undefined sends
  // nothing (the success dialog sends only a chosen verdict).
  void SendFeedbackEvent(FeedbackType feedbackType, NegativeFeedbackType negativeFeedbackType);

  void SendEvent(std::string_view name, std::string_view parameter, int value);
  void SendEvent(std::string_view name, const std::vector<Parameter>& parameters);

  // Seconds since the last level start.
  double GetDuration() const;
  int Level() const { return level; }

 private:
  Parameter LevelParameter() const;
  Parameter DurationParameter() const;

  engine::AnalyticsSink& sink_;
  Clock clock_;
  double levelStartTime;
  int level = 0;
};

}  // namespace tarsel
