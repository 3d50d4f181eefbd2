#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/ProgramLauncher.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Default clock; deliveryTime is compared with it, so that must be in milliseconds since the Unix
// epoch too.
int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const char* importanceName(LocalNotifications::Importance importance) {
  switch (importance) {
    case LocalNotifications::Importance::Low:
      return "low";
    case LocalNotifications::Importance::High:
      return "high";
    case LocalNotifications::Importance::Default:
      break;
  }
  return "default";
}

LocalNotifications::Importance importanceFromName(const std::string& name) {
  if (name == "low") return LocalNotifications::Importance::Low;
  if (name == "high") return LocalNotifications::Importance::High;
  // Unknown text becomes Default, so an odd value does not make the whole file count as damaged.
  return LocalNotifications::Importance::Default;
}

// Readable UTC time beside the milliseconds, for whoever opens the file.
std::string utcText(int64_t millis) {
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
  // Null means the year does not fit; the text is then empty.
  if (!::gmtime_r(&seconds, &parts)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Keys must match pendingFromJson(), except deliveryTimeUtc, which is not read back: editing it in
// the file changes nothing.
Json toJson(const LocalNotifications::Pending& p) {
  const auto& n = p.notification;
  return Json{{"handle", p.handle},
              {"id", n.id},
              {"channel", p.channelId},
              {"title", n.title},
              {"body", n.body},
              {"group", n.group},
              {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon},
              {"deliveryTime", n.deliveryTime},
              {"deliveryTimeUtc", utcText(n.deliveryTime)},
              {"reschedule", p.reschedule}};
}

// Throws nlohmann's type errors on a wrong member; load() turns that into
// "file damaged".
LocalNotifications::Pending pendingFromJson(const Json& j) {
  LocalNotifications::Pending p;
  // 0 stands for no handle; load() replaces it in pending entries.
  p.handle = j.value("handle", uint64_t{0});
  // An entry makes no sense without id, channel and deliveryTime, so at() throws when one is
  // absent; the other members have defaults.
  p.notification.id = j.at("id").get<int>();
  p.channelId = j.at("channel").get<std::string>();
  p.notification.title = j.value("title", std::string());
  p.notification.body = j.value("body", std::string());
  p.notification.group = j.value("group", std::string());
  p.notification.smallIcon = j.value("smallIcon", std::string());
  p.notification.largeIcon = j.value("largeIcon", std::string());
  p.notification.deliveryTime = j.at("deliveryTime").get<int64_t>();
  p.reschedule = j.value("reschedule", true);
  return p;
}

// Orders by time, then by handle, so reminders due at the same moment come out in a repeatable
// order, lower handle first.
bool earlier(const LocalNotifications::Pending& a, const LocalNotifications::Pending& b) {
  if (a.notification.deliveryTime != b.notification.deliveryTime) {
    return a.notification.deliveryTime < b.notification.deliveryTime;
  }
  return a.handle < b.handle;
}

}  // namespace

LocalNotifications::Options LocalNotifications::Options::fromEnvironment(
    const PlatformEnvironment& env) {
  Options options;
  options.desktopPopups = environmentFlag(env, "TARSEL_NOTIFY_SEND", true);
  options.fail = environmentFlag(env, "TARSEL_NOTIFICATIONS_FAIL", false);
  return options;
}

LocalNotifications::LocalNotifications() : LocalNotifications(Options{}) {}

LocalNotifications::LocalNotifications(Options options, ProgramLauncher* launcher)
    : options_(std::move(options)), launcher_(launcher) {
  if (!options_.clock) options_.clock = systemMillis;
  filePath_ = options_.filePath;
  // The path is settled once; a later change of data directory does not move this file.
  if (filePath_.empty() && DataDirectory::ready()) {
    filePath_ = DataDirectory::path() + "/" + kFileName;
  }
  load();
}

bool LocalNotifications::initialize(const std::vector<Channel>& channels) {
  if (channels.empty()) return false;
  // All ids are checked before any channel is stored, so a refused call changes nothing.
  for (const Channel& channel : channels) {
    if (channel.id.empty()) {
      Log::warning("notification channel without an id refused");
      return false;
    }
  }
  for (const Channel& channel : channels) {
    // A known id is overwritten in place; channels loaded from the file but not listed here stay
    // registered.
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const Channel& c) { return c.id == channel.id; });
    if (same != channels_.end()) {
      *same = channel;
    } else {
      channels_.push_back(channel);
    }
  }
  save();
  return true;
}

std::optional<LocalNotifications::Notification> LocalNotifications::newNotification() const {
  if (options_.fail || !initialized()) return std::nullopt;
  return Notification{};
}

std::optional<LocalNotifications::Pending> LocalNotifications::schedule(
    const Notification& notification, const std::string& channelId) {
  if (options_.fail) return std::nullopt;
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const Channel& c) { return c.id == channelId; });
  if (!known) {
    Log::warning("notification " + std::to_string(notification.id) + " not scheduled: channel \"" +
                 channelId + "\" is not registered");
    return std::nullopt;
  }
  // An id already pending is not replaced, so several entries may share it and cancel() removes
  // them together; the handle tells them apart. A time in the past is accepted and falls due at
  // the next update().
  Pending entry{nextHandle_++, channelId, notification, true};
  pending_.push_back(entry);
  // The entry is returned even if this write fails; the failure shows only in lastWrite_ and the
  // log.
  save();
  return entry;
}

bool LocalNotifications::setReschedule(uint64_t handle, bool reschedule) {
  for (Pending& p : pending_) {
    if (p.handle != handle) continue;
    if (p.reschedule != reschedule) {
      p.reschedule = reschedule;
      save();
    }
    return true;
  }
  return false;
}

bool LocalNotifications::cancel(int id) {
  if (std::erase_if(pending_, [&](const Pending& p) { return p.notification.id == id; }) == 0) {
    return false;
  }
  save();
  return true;
}

void LocalNotifications::cancelAll() {
  if (pending_.empty()) return;
  pending_.clear();
  save();
}

std::vector<LocalNotifications::Pending> LocalNotifications::pending() const {
  std::vector<Pending> sorted = pending_;
  std::sort(sorted.begin(), sorted.end(), earlier);
  return sorted;
}

int LocalNotifications::update() {
  // Read once, so one moment decides for all entries: at 1000, reminders for 400 and 1000 are due,
  // one for 1200 stays, and the result is 2.
  const int64_t now = options_.clock();
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    if (p.notification.deliveryTime > now) return false;
    // Copied before erase_if drops the entry; the predicate runs once per entry, so none is
    // collected twice.
    due.push_back(p);
    return true;
  });
  if (due.empty()) return 0;
  // Makes pop-ups and delivered_ run oldest first within this batch, whatever the order in
  // pending_.
  std::sort(due.begin(), due.end(), earlier);
  for (const Pending& p : due) {
    delivered_.push_back(p);
    if (options_.desktopPopups && launcher_ && launcher_->available("notify-send")) {
      std::string error;
      // The "--" ends the options, so a title starting with a dash is shown as text.
      if (!launcher_->launch(
              {"notify-send", "--app-name=Tarsel", "--", p.notification.title, p.notification.body},
              &error)) {
        Log::warning("reminder pop-up failed: " + error);
      }
    }
  }
  if (delivered_.size() > kDeliveredKept) {
    // New entries are at the back, so the cut takes from the front: with three over the limit, the
    // first three go.
    delivered_.erase(delivered_.begin(),
                     delivered_.end() - static_cast<std::ptrdiff_t>(kDeliveredKept));
  }
  save();
  return static_cast<int>(due.size());
}

void LocalNotifications::load() {
  if (filePath_.empty()) return;
  const FileRead read = FileOps::readFile(filePath_);
  if (read.missing) return;
  if (!read.ok()) {
    Log::warning("notifications: " + read.error + "; starting with none pending");
    return;
  }
  try {
    const Json root = Json::parse(read.bytes);
    // Parsed into locals and moved into the members only at the end, so a damaged entry halfway
    // leaves nothing half loaded.
    std::vector<Channel> channels;
    for (const Json& c : root.at("channels")) {
      Channel channel;
      channel.id = c.at("id").get<std::string>();
      channel.name = c.value("name", std::string());
      channel.description = c.value("description", std::string());
      channel.importance = importanceFromName(c.value("importance", std::string("default")));
      channel.showsBadge = c.value("showsBadge", true);
      channel.showsLights = c.value("showsLights", true);
      channel.vibrates = c.value("vibrates", true);
      channel.highPriority = c.value("highPriority", false);
      channel.publicOnLockScreen = c.value("publicOnLockScreen", true);
      channels.push_back(std::move(channel));
    }
    std::vector<Pending> pending;
    for (const Json& p : root.at("pending"))
      pending.push_back(pendingFromJson(p));
    std::vector<Pending> delivered;
    // Optional, unlike channels and pending, whose absence counts as damage.
    if (root.contains("delivered")) {
      for (const Json& p : root.at("delivered"))
        delivered.push_back(pendingFromJson(p));
    }
    // Entries from a file without handles get fresh ones.
    for (const Pending& p : pending)
      nextHandle_ = std::max(nextHandle_, p.handle + 1);
    // Runs after the highest handle is known, so new ones do not clash: handles 4, 0 and 7 raise
    // nextHandle_ to at least 8, and the entry with 0 takes that value.
    for (Pending& p : pending) {
      if (p.handle == 0) p.handle = nextHandle_++;
    }
    channels_ = std::move(channels);
    pending_ = std::move(pending);
    delivered_ = std::move(delivered);
  } catch (const nlohmann::json::exception& e) {
    Log::warning("notifications file " + filePath_ + " is damaged (" + e.what() +
                 "); starting with none pending");
  }
}

void LocalNotifications::save() {
  if (filePath_.empty()) return;
  Json root;
  root["channels"] = Json::array();
  for (const Channel& c : channels_) {
    root["channels"].push_back(Json{{"id", c.id},
                                    {"name", c.name},
                                    {"description", c.description},
                                    {"importance", importanceName(c.importance)},
                                    {"showsBadge", c.showsBadge},
                                    {"showsLights", c.showsLights},
                                    {"vibrates", c.vibrates},
                                    {"highPriority", c.highPriority},
                                    {"publicOnLockScreen", c.publicOnLockScreen}});
  }
  root["pending"] = Json::array();
  for (const Pending& p : pending())
    root["pending"].push_back(toJson(p));
  root["delivered"] = Json::array();
  for (const Pending& p : delivered_)
    root["delivered"].push_back(toJson(p));
  const bool wasSaving = lastWrite_.ok();
  lastWrite_ = FileOps::writeFileAtomic(
      filePath_, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  // Said when saving stops working, not again at every change after that.
  if (!lastWrite_.ok() && wasSaving) Log::warning("notifications not saved: " + lastWrite_.error);
}

}  // namespace engine
