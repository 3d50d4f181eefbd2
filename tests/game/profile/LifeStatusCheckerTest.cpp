/*
 * Checks how lives are credited over time and how the countdown to the next one is shown. A test
 * stores a life record, sets now, and runs onFixedUpdate by hand; the checker compares the two
 * times, writes earned lives back to the profile and updates two text boxes. It works on a record
 * it holds, so a change stored behind its back needs ReloadPlayerLife before the next step.
 */
#include "game/profile/LifeStatusChecker.h"

#include <gtest/gtest.h>

#include <string>

#include "ProfileTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

// Times are in milliseconds. The cases below rest on one life per 30 minutes and a maximum of 5.
constexpr int64_t kMinute = 60'000;
constexpr int64_t kStart = 1'766'437'200'000;  // any moment; the countdown start

class LifeStatusCheckerTest : public testing::ProfileDirectoryTest {
 protected:
  void SetUp() override {
    ProfileDirectoryTest::SetUp();
    canvas = scene.createNode("Canvas");
    // This text sits one level deeper than the other, so finding both takes a search below the
    // canvas's direct children.
    lifeCount =
        canvas->createChild("TopBar")->createChild("TxtLifeCount")->addComponent<engine::Text>();
    nextLife = canvas->createChild("TxtNextLife")->addComponent<engine::Text>();
    // A starting text the checker does not produce, so a box it never touched cannot pass for one
    // it cleared or filled.
    lifeCount->text = "stale";
    nextLife->text = "stale";
  }
  void store(int64_t lives, int64_t start) {
    PlayerLife life;
    life.remainingLife = lives;
    life.lastLifeConsumptionDate = start;
    profile().UpdatePlayerLife(life);
  }
  PlayerController& profile() { return PlayerController::GetInstance(); }
  LifeStatusChecker makeChecker() {
    // The clock reads the member now on each call, so a test moves time by assigning to it, even
    // after the checker is made.
    return LifeStatusChecker(canvas, profile(), [this] { return now; });
  }
  void steps(LifeStatusChecker& checker, int count) {
    for (int i = 0; i < count; ++i)
      checker.onFixedUpdate();
  }

  engine::Scene scene;
  engine::Node* canvas = nullptr;
  engine::Text* lifeCount = nullptr;
  engine::Text* nextLife = nullptr;
  int64_t now = kStart;
};

TEST_F(LifeStatusCheckerTest, CreditsEarnedLivesWithinAFewStepsAndKeepsThePartPeriod) {
  struct Case {
    const char* name;
    int64_t lives;
    int64_t minutesAgo;
    int64_t expectedLives;
    int64_t expectedStartMinutes;  // after kStart; -1: reset, no countdown
    const char* expectedText;
  };
  // Whole periods are credited and the rest is kept. After 70 minutes, 2 lives gain two, the start
  // moves on by 60, and the 10 minutes already served leave 20:00. With the clock set back 35
  // minutes, the wait is 30 + 35 = 65 minutes.
  const Case cases[] = {
      {"10 minutes: nothing yet", 3, 10, 3, 0, "20:00"},
      {"exactly 30 minutes", 3, 30, 4, 30, "30:00"},
      {"70 minutes", 2, 70, 4, 60, "20:00"},
      {"90 minutes", 1, 90, 4, 90, "30:00"},
      {"at 0 lives, 10 minutes", 0, 10, 0, 0, "20:00"},
      {"at 0 lives, 31 minutes", 0, 31, 1, 30, "29:00"},
      {"4 lives, two periods", 4, 60, 5, -1, "Full"},
      {"clock set back 35 minutes", 3, -35, 3, 0, "01:05:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store(c.lives, kStart);
    now = kStart + c.minutesAgo * kMinute;
    LifeStatusChecker checker = makeChecker();
    EXPECT_EQ(lifeCount->text, "") << "cleared when found";
    // The largest gain in the table is three lives, from 1 to 4, so four steps are enough even if
    // a step credits only one.
    steps(checker, 4);
    const PlayerLife stored = profile().GetPlayerLife();
    EXPECT_EQ(stored.remainingLife, c.expectedLives);
    // -1 stands for a record that has reached the maximum: its start is stored as 0 because
    // nothing is being counted down.
    EXPECT_EQ(stored.lastLifeConsumptionDate,
              c.expectedStartMinutes < 0 ? 0 : kStart + c.expectedStartMinutes * kMinute);
    EXPECT_EQ(lifeCount->text, std::to_string(c.expectedLives));
    EXPECT_EQ(nextLife->text, c.expectedText);
  }
}

TEST_F(LifeStatusCheckerTest, CountdownTicksEachSecondAndZeroLivesStillCountDown) {
  store(0, kStart);
  now = kStart + 10 * kMinute;
  LifeStatusChecker checker = makeChecker();
  checker.onFixedUpdate();
  EXPECT_EQ(lifeCount->text, "0");
  EXPECT_EQ(nextLife->text, "20:00");
  now += 1000;
  checker.onFixedUpdate();
  EXPECT_EQ(nextLife->text, "19:59");
  // Leaves 999 ms of the period. No life is due yet, but the text rounds down to no whole second.
  now = kStart + 30 * kMinute - 999;
  checker.onFixedUpdate();
  EXPECT_EQ(nextLife->text, "Full") << "under a second left reads Full";
  now = kStart + 30 * kMinute;
  checker.onFixedUpdate();
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 1);
}

TEST_F(LifeStatusCheckerTest, FullLivesWriteNothingAndAStaleHeldRecordNeedsAReload) {
  // This start is so old that lives would be due if the count were below 5. It must stay as
  // stored.
  store(5, 12345);
  LifeStatusChecker checker = makeChecker();
  steps(checker, 2);
  EXPECT_EQ(nextLife->text, "Full");
  EXPECT_EQ(profile().GetPlayerLife().lastLifeConsumptionDate, 12345) << "nothing written";

  // A rewarded video moves the start 10 minutes back behind the checker's
  // back; after the reload the countdown shows it.
  store(3, kStart);
  now = kStart + 5 * kMinute;
  // The checker still holds the record with 5 lives, so without this reload it would go on showing
  // "Full".
  checker.ReloadPlayerLife();
  checker.onFixedUpdate();
  EXPECT_EQ(nextLife->text, "25:00");
  // Five minutes had passed; moving the start back by ten makes it fifteen, so the remainder falls
  // from 25:00 to 15:00.
  profile().BoostPlayerLifeTime();
  checker.ReloadPlayerLife();
  checker.onFixedUpdate();
  EXPECT_EQ(nextLife->text, "15:00");

  checker.setActive(false);
  // An hour would be enough for two more lives, so the unchanged text shows that the step was
  // skipped.
  now += 60 * kMinute;
  checker.onFixedUpdate();
  EXPECT_EQ(nextLife->text, "15:00") << "an inactive checker does nothing";
}

TEST_F(LifeStatusCheckerTest, CountdownTextsFollowTheClockTimeOfTheRemainder) {
  struct Case {
    int64_t diff;
    const char* text;
    const char* format;
  };
  // The format depends on the hours left within the day: 65 minutes needs the hour field, while 24
  // hours and 5 minutes has an hour part of 0 and reads "05:00". Under a second there is no format
  // at all.
  const Case cases[] = {
      {29 * kMinute + 59'000, "29:59", "mm:ss"},
      {45'000, "00:45", "mm:ss"},
      {999, "Full", ""},
      {65 * kMinute, "01:05:00", "HH:mm:ss"},
      {24 * 60 * kMinute + 5 * kMinute, "05:00", "mm:ss"},  // whole days drop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diff);
    EXPECT_EQ(LifeStatusChecker::FormatTimeLeft(c.diff), c.text);
    EXPECT_EQ(LifeStatusChecker::ChooseTimeFormat(c.diff), c.format);
  }
}

TEST_F(LifeStatusCheckerTest, MissingTextBoxesAndDamagedRecordsAreSafe) {
  engine::Node* bare = scene.createNode("NoTexts");
  // The checker is built on a node without either text box and before any record is stored, hence
  // the reload after each store.
  LifeStatusChecker checker(bare, profile(), [this] { return now; });
  store(2, std::numeric_limits<int64_t>::max());
  checker.ReloadPlayerLife();
  checker.onFixedUpdate();
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 2)
      << "a start far in the future credits nothing";
  // The distance from this start to now does not fit in an int64_t. The expected outcome is that
  // of a very old start: lives filled up to 5.
  store(2, std::numeric_limits<int64_t>::min());
  checker.ReloadPlayerLife();
  checker.onFixedUpdate();
  EXPECT_EQ(profile().GetPlayerLife().remainingLife, 5);
}

}  // namespace
}  // namespace tarsel
