/*
 * Runs LocalNotifications on a clock set by the test and a file in a temporary folder, so delivery
 * and restarts need no waiting. Schedulers built from options() share one notifications.json,
 * which lets a second instance play the restarted game while the tests also parse the file
 * directly. A channel has to be registered through initialize before schedule accepts a
 * notification for it, and update moves due entries from pending to delivered.
 */
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/ProgramLauncher.h"

namespace engine {
namespace {

using test_support::readText;

constexpr int64_t kNoon = 1'766'404'800'000;  // 2025-12-22 12:00 UTC
// Times are in milliseconds, so kNoon + 2 * kHour is 14:00 UTC on the same day.
constexpr int64_t kHour = 3'600'000;

LocalNotifications::Channel channel(std::string id) {
  LocalNotifications::Channel c;
  c.id = std::move(id);
  return c;
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  LocalNotifications::Options options() {
    LocalNotifications::Options o;
    o.filePath = dir / "notifications.json";
    // The lambda reads now on every call, so a test moves time by assigning to that member. It
    // captures this, so a scheduler must not use its clock after the fixture is gone.
    o.clock = [this] { return now; };
    return o;
  }
  static LocalNotifications::Notification note(int id, int64_t when, std::string title = "T") {
    LocalNotifications::Notification n;
    n.id = id;
    n.title = std::move(title);
    n.body = "B";
    n.deliveryTime = when;
    return n;
  }
  nlohmann::json file() const {
    // A file that cannot be opened reads as empty text, which parse rejects with an exception, so
    // the test fails instead of comparing against nothing.
    return nlohmann::json::parse(readText(dir / "notifications.json"));
  }

  test_support::TempDir dir;
  int64_t now = kNoon;
};

TEST_F(LocalNotificationsTest, ScheduledAndCancelledNotificationsAreRecordedAndSurviveARestart) {
  {
    // The inner block destroys this scheduler before the restarted one loads the file.
    LocalNotifications scheduler(options());
    EXPECT_FALSE(scheduler.newNotification()) << "nothing before a channel exists";
    ASSERT_TRUE(scheduler.initialize({channel("chan")}));
    ASSERT_TRUE(scheduler.newNotification());
    ASSERT_TRUE(scheduler.schedule(note(52, kNoon + 2 * kHour), "chan"));
    const auto first = scheduler.schedule(note(50, kNoon + 3 * kHour, "first"), "chan");
    ASSERT_TRUE(first);
    // A second entry with id 50 joins the first instead of replacing it. That is why setReschedule
    // takes a handle, which names one entry, while cancel takes the id.
    ASSERT_TRUE(scheduler.schedule(note(50, kNoon + kHour, "second"), "chan"));
    {
      LogCapture log;
      EXPECT_FALSE(scheduler.schedule(note(60, kNoon), "other"));
      EXPECT_TRUE(log.contains("channel \"other\" is not registered"));
    }
    EXPECT_TRUE(scheduler.setReschedule(first->handle, false));
    EXPECT_TRUE(scheduler.schedule(note(53, kNoon + 4 * kHour), "chan"));
    EXPECT_TRUE(scheduler.schedule(note(53, kNoon + 5 * kHour), "chan"));
    EXPECT_TRUE(scheduler.cancel(53)) << "cancels every entry with the id";
    EXPECT_FALSE(scheduler.cancel(53));

    const nlohmann::json recorded = file();
    // Five entries were accepted and the two with id 53 cancelled, which leaves three. They were
    // added for 14:00, 15:00 and 13:00 and must be stored as 13:00, 14:00, 15:00.
    ASSERT_EQ(recorded["pending"].size(), 3u);
    EXPECT_EQ(recorded["pending"][0]["title"], "second") << "sorted by delivery time";
    EXPECT_EQ(recorded["pending"][0]["reschedule"], true);
    EXPECT_EQ(recorded["pending"][1]["id"], 52);
    EXPECT_EQ(recorded["pending"][1]["deliveryTimeUtc"], "2025-12-22T14:00:00Z");
    EXPECT_EQ(recorded["pending"][2]["title"], "first");
    EXPECT_EQ(recorded["pending"][2]["reschedule"], false);
    EXPECT_EQ(recorded["pending"][2]["channel"], "chan");
  }
  LocalNotifications restarted(options());
  EXPECT_TRUE(restarted.initialized());
  const auto pending = restarted.pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[2].notification.title, "first");
  EXPECT_FALSE(pending[2].reschedule);
  // Handles numbered afresh after a restart would collide with those loaded from the file.
  const auto next = restarted.schedule(note(51, kNoon), "chan");
  ASSERT_TRUE(next);
  for (const auto& p : pending)
    EXPECT_NE(p.handle, next->handle) << "handles stay unique";
}

TEST_F(LocalNotificationsTest, DueRemindersAreDeliveredAndShownWithTheirTextAsOneArgument) {
  test_support::putRecordingProgram(dir, "notify-send");
  ProgramLauncher launcher(dir.path());
  auto o = options();
  o.desktopPopups = true;
  LocalNotifications scheduler(o, &launcher);
  scheduler.initialize({channel("chan")});
  scheduler.schedule(note(50, kNoon + kHour, "Time to \"play\"; $(rm -rf x)"), "chan");
  scheduler.schedule(note(51, kNoon + 2 * kHour), "chan");
  // One millisecond early nothing is due; at the exact delivery time the first entry is, while the
  // second stays pending for another hour.
  now = kNoon + kHour - 1;
  EXPECT_EQ(scheduler.update(), 0);
  now = kNoon + kHour;
  EXPECT_EQ(scheduler.update(), 1);
  // The helper is a separate process, so its output file may be incomplete until it has been
  // waited for.
  launcher.waitAll();
  // The title arrives on one line with its quotes and $(...) intact, so no shell has split or
  // expanded it. The -- ends the options, so a title starting with a dash is not read as one.
  EXPECT_EQ(readText(dir / "notify-send.args"),
            "--app-name=Tarsel\n--\nTime to \"play\"; $(rm -rf x)\nB\n");
  ASSERT_EQ(scheduler.delivered().size(), 1u);
  EXPECT_EQ(scheduler.pending().size(), 1u);
  EXPECT_EQ(file()["delivered"][0]["id"], 50);
}

TEST_F(LocalNotificationsTest, RefusingOrDamagedSchedulersScheduleNothing) {
  auto refusing = options();
  refusing.fail = true;
  LocalNotifications blocked(refusing);
  blocked.initialize({channel("chan")});
  EXPECT_FALSE(blocked.newNotification());
  EXPECT_FALSE(blocked.schedule(note(50, kNoon), "chan"));

  // This is well-formed JSON, so the parser accepts it and the text in place of a numeric id has
  // to be caught when the entry is read.
  dir.put("notifications.json", "{\"channels\": [], \"pending\": [{\"id\": \"fifty\"}]}");
  LogCapture log;
  LocalNotifications damaged(options());
  EXPECT_TRUE(damaged.pending().empty());
  EXPECT_TRUE(log.contains("damaged"));
}

}  // namespace
}  // namespace engine
