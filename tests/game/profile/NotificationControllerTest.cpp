/*
 * Checks which notifications a level start leaves pending and when each is due. The fixture pairs
 * a file-backed scheduler in a temporary directory with a controller whose clock and gap picker
 * read the fixture's own fields, so a test sets `now` and `days` and gets exact delivery times.
 * Initialize hands the scheduler to the controller before anything is sent; the tests then read
 * the result back from the scheduler's pending list by id. Id 50 is the life notice, while 51, 52
 * and the twenty entries under 53 form the series that a later level start replaces.
 */
#include "game/profile/NotificationController.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalNotifications.h"

namespace tarsel {
namespace {

constexpr int64_t kDay = 86'400'000;
constexpr int64_t kNoonDay0 = 1'766'404'800'000;  // 2025-12-22 12:00 UTC

// Runs the test body in a time zone, putting the old one back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library takes up a changed TZ for local time only once tzset has run.
    tzset();
  }
  ~TimeZone() {
    // An unset TZ and an empty one mean different things, so a variable that was absent is removed
    // rather than set to "".
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class NotificationControllerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // With an error code remove_all reports failure instead of throwing, so cleanup can't fail a
    // test.
    std::error_code ignored;
    for (const std::string& dir : dirs_)
      std::filesystem::remove_all(dir, ignored);
  }
  engine::LocalNotifications::Options inTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-notify-XXXXXX");
    engine::LocalNotifications::Options o;
    // mkdtemp replaces the X's in the buffer itself, so afterwards `pattern` holds the real
    // directory name. If it fails, the options keep their default path.
    if (mkdtemp(pattern.data())) {
      dirs_.push_back(pattern);
      o.filePath = pattern + "/notifications.json";
    }
    return o;
  }
  std::vector<engine::LocalNotifications::Pending> withId(int id) {
    std::vector<engine::LocalNotifications::Pending> found;
    for (const auto& p : scheduler.pending()) {
      if (p.notification.id == id) found.push_back(p);
    }
    return found;
  }

  // Must stay above `scheduler`: inTempDir() appends to this list while the scheduler is being
  // constructed, and members are built in declaration order.
  std::vector<std::string> dirs_;
  engine::LocalNotifications scheduler{inTempDir()};
  int64_t now = kNoonDay0;
  std::vector<int> days;  // picked in turn, cycling
  size_t picked = 0;
  // Both callbacks read the fixture when called, so a test may change `now` or `days` after
  // construction. With `days` empty each gap is 3 days.
  NotificationController controller{
      [this] { return now; }, [this] { return days.empty() ? 3 : days[picked++ % days.size()]; }};
};

TEST_F(NotificationControllerTest, LevelStartSchedulesTheLifeNoticeAndTheInvitationSeries) {
  TimeZone utc("UTC");
  days = {3, 6, 4, 5};
  controller.Initialize(&scheduler);
  ASSERT_EQ(scheduler.channels().size(), 1u);
  EXPECT_EQ(scheduler.channels()[0].id, "puzzle_tarsel");
  EXPECT_EQ(scheduler.channels()[0].name, "puzzle");
  EXPECT_EQ(scheduler.channels()[0].description, "default channel");
  controller.SendLifeAvailableNotification();
  controller.SendAutomatedNotifications();

  const auto life = withId(50);
  ASSERT_EQ(life.size(), 1u);
  // Half an hour, in milliseconds.
  EXPECT_EQ(life[0].notification.deliveryTime, now + 1'800'000);
  EXPECT_EQ(life[0].notification.title, "Time to play");
  EXPECT_EQ(life[0].notification.body, "Life is ready");
  EXPECT_EQ(life[0].notification.group, "puzzle_tarsel");
  EXPECT_EQ(life[0].notification.smallIcon, "icon_0");
  EXPECT_EQ(life[0].notification.largeIcon, "icon_1");
  EXPECT_FALSE(life[0].reschedule);

  ASSERT_EQ(withId(51).size(), 1u);
  EXPECT_EQ(withId(51)[0].notification.deliveryTime, kNoonDay0 + kDay);
  ASSERT_EQ(withId(52).size(), 1u);
  EXPECT_EQ(withId(52)[0].notification.deliveryTime, kNoonDay0 + 4 * kDay);
  const auto pokes = withId(53);
  ASSERT_EQ(pokes.size(), 20u);
  // The first gap counts from id 52, four days out. The picks 3, 6, 4, 5 add up to 18 days and run
  // five times over twenty entries, so the last one falls on day 4 + 90 = 94.
  int64_t previous = kNoonDay0 + 4 * kDay;
  for (size_t i = 0; i < pokes.size(); ++i) {
    EXPECT_EQ(pokes[i].notification.deliveryTime - previous, days[i % days.size()] * kDay) << i;
    EXPECT_EQ(pokes[i].notification.body, "Solve the puzzle and relax");
    previous = pokes[i].notification.deliveryTime;
  }
}

TEST_F(NotificationControllerTest, EveryLevelStartReplacesTheSeriesButKeepsLifeNotices) {
  controller.Initialize(&scheduler);
  controller.SendLifeAvailableNotification();
  controller.SendAutomatedNotifications();
  now += kDay / 2;
  controller.SendLifeAvailableNotification();
  controller.SendAutomatedNotifications();
  EXPECT_EQ(withId(50).size(), 2u) << "the game never cancels life notices";
  ASSERT_EQ(withId(51).size(), 1u);
  // Measured from the moved clock: the first series, due half a day earlier, is gone, and id 53
  // still counts 20 rather than 40.
  EXPECT_EQ(withId(51)[0].notification.deliveryTime, now + kDay);
  EXPECT_EQ(withId(53).size(), 20u);
}

TEST_F(NotificationControllerTest, SeriesKeepsTheLocalTimeOfDayAcrossADaylightSavingChange) {
  // Without the zone's data the C library would fall back to UTC, where no clock change happens
  // and the expected hour never goes missing.
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) {
    GTEST_SKIP() << "no time zone data";
  }
  TimeZone berlin("Europe/Berlin");
  // 2026-03-27 12:00 in Berlin (UTC+1); clocks go forward on the 29th.
  now = 1'774'609'200'000;
  controller.Initialize(&scheduler);
  controller.SendAutomatedNotifications();
  EXPECT_EQ(withId(51)[0].notification.deliveryTime, now + kDay);
  EXPECT_EQ(withId(52)[0].notification.deliveryTime, now + 4 * kDay - 3'600'000)
      << "noon after the change is an hour fewer away";
}

TEST_F(NotificationControllerTest, RandomGapsStayWithinThreeToSixDays) {
  // Built without a picker, so the gaps come from the controller's own choice and only their range
  // can be checked.
  NotificationController random([this] { return now; });
  random.Initialize(&scheduler);
  random.SendAutomatedNotifications();
  const auto pokes = withId(53);
  ASSERT_EQ(pokes.size(), 20u);
  const int64_t last = pokes.back().notification.deliveryTime - now;
  // The series ends between 4 + 20 * 3 = 64 and 4 + 20 * 6 = 124 days out. The hour either way
  // allows for a clock change in whatever zone the machine runs.
  EXPECT_GE(last, 64 * kDay - 3'600'000);
  EXPECT_LE(last, 124 * kDay + 3'600'000);
  int64_t previous = withId(52)[0].notification.deliveryTime;
  for (const auto& p : pokes) {
    const int64_t gap = p.notification.deliveryTime - previous;
    EXPECT_GE(gap, 3 * kDay - 3'600'000);
    EXPECT_LE(gap, 6 * kDay + 3'600'000);
    previous = p.notification.deliveryTime;
  }
}

TEST_F(NotificationControllerTest, NothingIsScheduledWithoutASchedulerOrWhenItRefuses) {
  NotificationController detached([this] { return now; });
  detached.Initialize(nullptr);
  detached.SendLifeAvailableNotification();
  detached.SendAutomatedNotifications();  // must not crash

  auto refusing = inTempDir();
  refusing.fail = true;
  engine::LocalNotifications blocked(refusing);
  controller.Initialize(&blocked);
  controller.SendLifeAvailableNotification();
  controller.SendAutomatedNotifications();
  controller.SendTestPush();
  EXPECT_TRUE(blocked.pending().empty());
}

}  // namespace
}  // namespace tarsel
