#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class LocalNotifications;
}

namespace tarsel {

// Schedules the device's reminders: a notice that a life is ready half an
// hour after a level starts, and a series of invitations to play over the
// following weeks that moves forward every time a level is played. The level
// scene calls Initialize, SendLifeAvailableNotification and
// SendAutomatedNotifications, in that order, when it starts.
class NotificationController {
 public:
  static constexpr int NOTIFICATION_LIVE_AVAILABLE = 50;
  static constexpr int NOTIFICATION_ID_ONE_DAY = 51;
  static constexpr int NOTIFICATION_ID_THREE_DAYS = 52;
  static constexpr int NOTIFICATION_ID_REGULAR_POKE = 53;
  static constexpr std::string_view DEFAULT_CHANNEL_ID = "puzzle_tarsel";
  static constexpr std::string_view DEFAULT_CHANNEL_NAME = "puzzle";
  static constexpr std::string_view DEFAULT_CHANNEL_DESC = "default channel";
  static constexpr std::string_view DEFAULT_SMALL_ICON = "icon_0";
  static constexpr std::string_view DEFAULT_LARGE_ICON = "icon_1";
  static constexpr std::string_view DEFAULT_TITLE = "Time to play";
  static constexpr std::string_view DEFAULT_REGULAR_MESSAGE = "Solve the puzzle and relax";
  static constexpr std::string_view MESSAGE_LIFE_READY = "Life is ready";

  // Invitations after the first two, each 3 to 6 whole days after the last.
  static constexpr int REGULAR_POKE_COUNT = 20;
  static constexpr int REGULAR_POKE_MIN_DAYS = 3;
  static constexpr int REGULAR_POKE_MAX_DAYS = 6;

  // Milliseconds since the Unix epoch; empty: the system clock.
  using Clock = std::function<int64_t()>;
  // Days to the next invitation, 3 to 6; empty: the kit's random numbers.
  using DayPicker = std::function<int()>;

  explicit NotificationController(Clock clock = {}, DayPicker pickDays = {});

  // Keeps the scheduler (null: every later call does nothing) and registers
  // the game's channel if the scheduler has none yet.
  void Initialize(engine::LocalNotifications* scheduler);
  // `deliveryTime` in milliseconds since the Unix epoch. Nothing when the
  // scheduler gives no notification object.
  void SendNotification(int id, std::string_view title, std::string_view body,
                        int64_t deliveryTime);
  void SendLifeAvailableNotification();
  // Replaces the pending invitations (51-53; 50 is left alone) with a new
  // series starting from now.
  void SendAutomatedNotifications();
  // Developer panel: the life notice in five seconds.
  void SendTestPush();

  // The same local time of day `days` calendar days later, so a reminder
  // set for noon stays at noon across a daylight-saving change.
  static int64_t AddLocalDays(int64_t millis, int days);

 private:
  engine::LocalNotifications* notificationManager = nullptr;
  Clock clock_;
  DayPicker pickDays_;
};

}  // namespace tarsel
