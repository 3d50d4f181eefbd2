#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileOps.h"
#include "engine/platform/PlatformEnvironment.h"

namespace engine {

class ProgramLauncher;

// The device's local-notification scheduler. What is pending (and the last
// few delivered) is kept as JSON in notifications.json in the data
// directory, rewritten atomically on every change and read back at start,
// so reminders survive a restart of the game as they would on a phone. Due
// reminders are delivered by update(): moved to the delivered list and,
// when pop-ups are on and the desktop has notify-send, shown with it.
class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr size_t kDeliveredKept = 20;

  enum class Importance { Low, Default, High };

  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool showsBadge = true;
    bool showsLights = true;
    bool vibrates = true;
    bool highPriority = false;
    bool publicOnLockScreen = true;
  };

  struct Notification {
    int id = 0;
    std::string title;
    std::string body;
    std::string group;
    std::string smallIcon;
    std::string largeIcon;
    // Milliseconds since the Unix epoch (UTC).
    int64_t deliveryTime = 0;
  };

  struct Pending {
    // Unique per scheduled entry; several entries may share a notification id.
    uint64_t handle = 0;
    std::string channelId;
    Notification notification;
    // Whether the system should put it back after a device restart.
    bool reschedule = true;
  };

  struct Options {
    // Empty: kFileName inside the data directory (memory only without one).
    std::string filePath;
    // Show due reminders with notify-send (only when a launcher is given and
    // the program exists). TARSEL_NOTIFY_SEND=0 turns it off.
    bool desktopPopups = false;
    // Behave like a device whose user blocked notifications: no new
    // notification objects, so nothing gets scheduled.
    // TARSEL_NOTIFICATIONS_FAIL=1.
    bool fail = false;
    // Milliseconds since the Unix epoch; empty: the system clock.
    std::function<int64_t()> clock;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  LocalNotifications();
  explicit LocalNotifications(Options options, ProgramLauncher* launcher = nullptr);

  bool initialized() const { return !channels_.empty(); }
  // Registers the channels (replacing same ids). Refused when any id is empty.
  bool initialize(const std::vector<Channel>& channels);
  const std::vector<Channel>& channels() const { return channels_; }

  // A blank notification to fill in; none before initialisation or when
  // notifications are refused.
  std::optional<Notification> newNotification() const;

  // Schedules on a registered channel. An id already pending is kept too:
  // each entry is delivered in turn (a series of reminders may share one id).
  // None (with a warning) for an unknown channel or when refused.
  std::optional<Pending> schedule(const Notification& notification, const std::string& channelId);
  // False when no pending entry has the handle.
  bool setReschedule(uint64_t handle, bool reschedule);
  // Cancels every pending entry with the id; false when there was none.
  bool cancel(int id);
  void cancelAll();
  // Sorted by delivery time, then scheduling order.
  std::vector<Pending> pending() const;
  const std::vector<Pending>& delivered() const { return delivered_; }

  // Delivers everything due by the clock; returns how many.
  int update();

  const std::string& filePath() const { return filePath_; }
  // The outcome of the last write (ok when nothing has been written).
  const FileStatus& lastWrite() const { return lastWrite_; }

 private:
  void load();
  void save();

  Options options_;
  ProgramLauncher* launcher_;
  std::string filePath_;
  std::vector<Channel> channels_;
  std::vector<Pending> pending_;
  std::vector<Pending> delivered_;
  uint64_t nextHandle_ = 1;
  FileStatus lastWrite_;
};

}  // namespace engine
