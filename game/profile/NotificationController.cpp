/*
 * Builds and schedules local notifications through the scheduler handed to Initialize. The public
 * senders work out delivery times from the injected clock and pass them to SendNotification, which
 * fills in the shared channel and icons. The invitation series is a chain: each date is counted
 * from the one before it, in local calendar days, after the pending invitations have been
 * cancelled. Initialize has to come first, since without a scheduler the senders return without
 * effect.
 */
#include "game/profile/NotificationController.h"

#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/platform/LocalNotifications.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"

namespace tarsel {
namespace {

constexpr int64_t kLifeReadyDelayMillis = XConst::LIFE_REWARD_DURATION;
constexpr int64_t kTestPushDelayMillis = 5000;
constexpr int64_t kDayMillis = 86'400'000;

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

NotificationController::NotificationController(Clock clock, DayPicker pickDays)
    : clock_(clock ? std::move(clock) : Clock(systemMillis)), pickDays_(std::move(pickDays)) {
  if (!pickDays_) {
    pickDays_ = [] {
      // The argument is 6 - 3 + 1 = 4, the number of values from 3 to 6 with both ends counted.
      return REGULAR_POKE_MIN_DAYS +
             VantorUtils::getRandomInt(REGULAR_POKE_MAX_DAYS - REGULAR_POKE_MIN_DAYS + 1);
    };
  }
}

int64_t NotificationController::AddLocalDays(int64_t millis, int days) {
  // Rounds down for times before the epoch too, so rest stays between 0 and 999: -1 ms gives
  // second -1 and rest 999.
  const int64_t wholeSeconds = millis >= 0 ? millis / 1000 : (millis - 999) / 1000;
  const int64_t rest = millis - wholeSeconds * 1000;
  const std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) return millis + days * kDayMillis;
  local.tm_mday += days;
  local.tm_isdst = -1;  // let the calendar decide for the new date
  // mktime normalizes a day past the end of the month: January 31 plus 3 is day 34, which becomes
  // February 3.
  const std::time_t moved = std::mktime(&local);
  if (moved == static_cast<std::time_t>(-1)) return millis + days * kDayMillis;
  return static_cast<int64_t>(moved) * 1000 + rest;
}

void NotificationController::Initialize(engine::LocalNotifications* scheduler) {
  notificationManager = scheduler;
  // The pointer is stored before this check, so a scheduler that is already initialized is still
  // used; only the channel setup is skipped.
  if (!notificationManager || notificationManager->initialized()) return;
  engine::LocalNotifications::Channel channel;
  channel.id = DEFAULT_CHANNEL_ID;
  channel.name = DEFAULT_CHANNEL_NAME;
  channel.description = DEFAULT_CHANNEL_DESC;
  channel.importance = engine::LocalNotifications::Importance::Default;
  channel.showsBadge = true;
  channel.showsLights = true;
  channel.vibrates = true;
  channel.highPriority = false;
  channel.publicOnLockScreen = true;
  notificationManager->initialize({channel});
}

void NotificationController::SendNotification(int id, std::string_view title, std::string_view body,
                                              int64_t deliveryTime) {
  if (!notificationManager) return;
  auto notification = notificationManager->newNotification();
  if (!notification) return;
  notification->id = id;
  notification->title = title;
  notification->body = body;
  notification->group = DEFAULT_CHANNEL_ID;
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = DEFAULT_SMALL_ICON;
  notification->largeIcon = DEFAULT_LARGE_ICON;
  if (auto pending =
          notificationManager->schedule(*notification, std::string(DEFAULT_CHANNEL_ID))) {
    notificationManager->setReschedule(pending->handle, false);
  }
}

void NotificationController::SendLifeAvailableNotification() {
  SendNotification(NOTIFICATION_LIVE_AVAILABLE, DEFAULT_TITLE, MESSAGE_LIFE_READY,
                   clock_() + kLifeReadyDelayMillis);
}

void NotificationController::SendAutomatedNotifications() {
  if (!notificationManager) return;
  // Ids are collected first and cancelled afterwards, so the pending list is not changed while it
  // is being walked. The regular invitations share id 53, so the same id can occur here many
  // times.
  std::vector<int> stale;
  for (const auto& pending : notificationManager->pending()) {
    const int id = pending.notification.id;
    if (id == NOTIFICATION_ID_ONE_DAY || id == NOTIFICATION_ID_THREE_DAYS ||
        id == NOTIFICATION_ID_REGULAR_POKE) {
      stale.push_back(id);
    }
  }
  for (int id : stale)
    notificationManager->cancel(id);

  int64_t t = AddLocalDays(clock_(), 1);
  SendNotification(NOTIFICATION_ID_ONE_DAY, DEFAULT_TITLE, DEFAULT_REGULAR_MESSAGE, t);
  // Counted from the first invitation, not from now: the first falls on day 1, this one on day 4.
  // The 20 regular ones follow from there, the last between day 64 and day 124.
  t = AddLocalDays(t, 3);
  SendNotification(NOTIFICATION_ID_THREE_DAYS, DEFAULT_TITLE, DEFAULT_REGULAR_MESSAGE, t);
  for (int i = 0; i < REGULAR_POKE_COUNT; ++i) {
    int days = pickDays_();
    // An injected picker may return any int; zero or a negative number would stop the chain from
    // moving forward, so values out of range become 3.
    if (days < REGULAR_POKE_MIN_DAYS || days > REGULAR_POKE_MAX_DAYS) {
      days = REGULAR_POKE_MIN_DAYS;
    }
    t = AddLocalDays(t, days);
    SendNotification(NOTIFICATION_ID_REGULAR_POKE, DEFAULT_TITLE, DEFAULT_REGULAR_MESSAGE, t);
  }
}

// Uses the id and text of the real life notice, so it exercises the same path through
// SendNotification with a shorter delay.
void NotificationController::SendTestPush() {
  SendNotification(NOTIFICATION_LIVE_AVAILABLE, DEFAULT_TITLE, MESSAGE_LIFE_READY,
                   clock_() + kTestPushDelayMillis);
}

}  // namespace tarsel
