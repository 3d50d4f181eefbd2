/*
 * Checks the player's saved state through the PlayerController singleton: lives, inventory,
 * settings, level progress and flags. Each test starts on an empty directory with empty caches,
 * drives the profile, then looks at the getters, at the files, or at both. ResetCaches stands in
 * for a restart: what is read after it has to come from disk. Two kinds of state behave
 * differently here, since lives and inventory follow the file at each get, while level results are
 * cached after their first read.
 */
#include "game/profile/PlayerController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/kit/FileController.h"
#include "game/profile/NrbfStringMessage.h"
#include "tests/game/profile/ProfileTestSupport.h"

namespace tarsel {
namespace {

using testing::readBytes;
using testing::writeBytes;

constexpr int64_t kNow = 1700000000000;

class PlayerControllerTest : public testing::ProfileDirectoryTest {
 protected:
  void SetUp() override {
    // The base class points the singleton at this test's directory first; the clock and the
    // reloader are then set on that profile. They are set again for each test because the reloader
    // counts into this particular fixture.
    ProfileDirectoryTest::SetUp();
    profile().SetClock([] { return kNow; });
    profile().SetSceneReloader([this] { ++reloads_; });
  }

  static PlayerController& profile() { return PlayerController::GetInstance(); }

  // A life file that means `life` but is not what the store would write (odd
  // spacing, an extra member), so any rewrite shows up as changed bytes.
  std::vector<uint8_t> plantLife(PlayerLife life) {
    const auto bytes = NrbfStringMessage::encode(
        "{ \"lastLifeConsumptionDate\": " + std::to_string(life.lastLifeConsumptionDate) +
        ", \"remainingLife\": " + std::to_string(life.remainingLife) + ", \"note\": 1 }");
    writeBytes(file("zxcca.nrvk"), bytes);
    return bytes;
  }

  // Setting the index also raises the highest index reached, which decides whether lives are
  // spent. Dropping the caches makes the calls that follow work from the stored values.
  void reachLevel(int levelIndex) {
    profile().SetCurrentLevelIndex(levelIndex);
    profile().ResetCaches();
  }

  int reloads_ = 0;
};

TEST_F(PlayerControllerTest, FreshInstallation) {
  EXPECT_EQ(profile().GetPlayerLife(), (PlayerLife{5, 0}));
  EXPECT_EQ(profile().GetInventory(), PlayerInventory(50, 3));
  EXPECT_EQ(profile().GetPlayerSettings(), PlayerSettings{});
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 0);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 0);
  EXPECT_FALSE(profile().IsTutorialFinished());
  EXPECT_FALSE(profile().IsPolicyAccepted());
  EXPECT_FALSE(profile().IsPlayerPurchased());
  EXPECT_EQ(profile().GetLevelStats(0), std::nullopt);
  // Only the three records are created by reading; everything else stays absent.
  EXPECT_EQ(fileNames(), (std::set<std::string>{"zxcca.nrvk", "ZXCS.nrvk", "ZXCF.nrvk"}));
}

TEST_F(PlayerControllerTest, ADamagedRecordIsReplacedByItsDefault) {
  writeBytes(file("ZXCS.nrvk"), {0x00, 0x01, 0x00});
  EXPECT_EQ(profile().GetInventory(), PlayerInventory(50, 3));
  // Reading the file directly shows that the default was written back, not merely returned.
  EXPECT_EQ(FileController::Read<PlayerInventory>("ZXCS"), PlayerInventory(50, 3));
}

TEST_F(PlayerControllerTest, TutorialLevelsCostNoLifeAndWriteNothing) {
  // Both ends of the range that plays for free: index 9 still costs nothing, while index 10 in the
  // next test does.
  for (const int highest : {0, 9}) {
    SCOPED_TRACE("highest index " + std::to_string(highest));
    reachLevel(highest);
    const auto planted = plantLife({3, 0});
    // Listed after the planting, so a file that DecreaseLife adds would show up as a difference.
    const auto filesBefore = fileNames();

    EXPECT_EQ(profile().DecreaseLife(), (PlayerLife{3, 0}));
    EXPECT_EQ(readBytes(file("zxcca.nrvk")), planted);
    EXPECT_EQ(fileNames(), filesBefore);
  }
}

TEST_F(PlayerControllerTest, AfterTheTutorialALifeIsSpentAndTheCountdownStarts) {
  struct Case {
    PlayerLife before;
    PlayerLife after;
  };
  // A date of 0 means no countdown is running, and only then is the clock's time stored. {5, 0}
  // becomes {4, kNow}, but {3, 1000} keeps 1000, so spending another life doesn't push the next
  // refill back.
  const Case cases[] = {
      {{5, 0}, {4, kNow}},
      {{3, 1000}, {2, 1000}},  // a running countdown keeps its start
      {{0, 0}, {0, kNow}},     // no lives left, but the refill must still start
      {{0, 500}, {0, 500}},
  };
  reachLevel(10);
  for (const auto& c : cases) {
    plantLife(c.before);
    EXPECT_EQ(profile().DecreaseLife(), c.after);
    EXPECT_EQ(profile().GetPlayerLife(), c.after);
  }
}

TEST_F(PlayerControllerTest, IncreaseLifeStopsAtFiveAndKeepsTheCountdown) {
  // At the limit nothing is written at all, which the unchanged odd spacing of the planted file
  // proves. Below it the count rises and the date stays, even when the fifth life is reached.
  const auto planted = plantLife({5, 1234});
  EXPECT_EQ(profile().IncreaseLife(), (PlayerLife{5, 1234}));
  EXPECT_EQ(readBytes(file("zxcca.nrvk")), planted);

  plantLife({4, 1234});
  EXPECT_EQ(profile().IncreaseLife(), (PlayerLife{5, 1234}));
  EXPECT_EQ(profile().GetPlayerLife(), (PlayerLife{5, 1234}));
}

TEST_F(PlayerControllerTest, BoostAndResetOfLives) {
  plantLife({2, 1000000});
  // A boost moves the start of the countdown 600,000 ms, or ten minutes, into the past: 1,000,000
  // becomes 400,000. The number of lives is untouched.
  EXPECT_EQ(profile().BoostPlayerLifeTime(), (PlayerLife{2, 400000}));
  EXPECT_EQ(profile().GetPlayerLife(), (PlayerLife{2, 400000}));
  EXPECT_EQ(profile().ResetPlayerLife(), (PlayerLife{5, 0}));
  EXPECT_EQ(profile().GetPlayerLife(), (PlayerLife{5, 0}));
}

TEST_F(PlayerControllerTest, InventoryAndSettingsAreReadFreshEachTime) {
  profile().SetInventory(PlayerInventory(7, 1));
  profile().SetPlayerSettings(PlayerSettings{1, 0.0f, 1.0f, 0.0f});
  // Another writer goes straight to the file; the next get must see it.
  FileController::Write("ZXCS", PlayerInventory(9, 2));
  EXPECT_EQ(profile().GetInventory(), PlayerInventory(9, 2));
  EXPECT_EQ(profile().GetPlayerSettings(), (PlayerSettings{1, 0.0f, 1.0f, 0.0f}));
}

TEST_F(PlayerControllerTest, TheHighestIndexNeverGoesDown) {
  profile().SetCurrentLevelIndex(5);
  profile().SetCurrentLevelIndex(3);
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 3);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 5);

  // The current and the highest index are stored separately, so both must survive a restart with
  // their different values.
  profile().ResetCaches();
  EXPECT_EQ(FileController::Read<int>("zxcvbne"), 3);
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 3);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 5);
}

TEST_F(PlayerControllerTest, CompletingALevelStoresItsResultAndMovesOn) {
  reachLevel(12);
  plantLife({4, 777});
  profile().OnLevelCompleted(LevelStats(3, 3, 3, 2));

  // The name is the stem "zxcvbnmmhh4" followed by the level index, here 12. Changing how it is
  // built would cut players off from results already saved.
  EXPECT_TRUE(fileNames().contains("zxcvbnmmhh412.nrvk"));
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 13);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 13);
  // Finishing a level gives a life back through the same rule as IncreaseLife: 4 becomes 5 and the
  // date 777 stays.
  EXPECT_EQ(profile().GetPlayerLife(), (PlayerLife{5, 777}));

  // Replaying level 12 with a worse result replaces it; the highest stays.
  EXPECT_EQ(profile().GetLevelStats(12), LevelStats(3, 3, 3, 2));
  profile().SetCurrentLevelIndex(12);
  profile().OnLevelCompleted(LevelStats(3, 3, 3, 1));
  EXPECT_EQ(profile().GetLevelStats(12), LevelStats(3, 3, 3, 1));
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 13);

  profile().ResetCaches();
  EXPECT_EQ(profile().GetLevelStats(12), LevelStats(3, 3, 3, 1));
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 13);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 13);
}

TEST_F(PlayerControllerTest, LevelResultsAreCachedAfterTheirFirstRead) {
  profile().SaveLevelStats(2, LevelStats(1, 1, 3, 1));
  EXPECT_EQ(profile().GetLevelStats(2), LevelStats(1, 1, 3, 1));
  // A direct write behind the cache is not seen...
  FileController::Write("zxcvbnmmhh42", LevelStats(1, 1, 3, 3));
  EXPECT_EQ(profile().GetLevelStats(2), LevelStats(1, 1, 3, 1));
  // ...but saving through the profile refreshes the cached entry.
  profile().SaveLevelStats(2, LevelStats(1, 0, 3, 0));
  EXPECT_EQ(profile().GetLevelStats(2), LevelStats(1, 0, 3, 0));
}

TEST_F(PlayerControllerTest, FlagsAreStoredAsBooleans) {
  profile().SetPolicyAccepted(true);
  profile().SetPlayerPurchased(true);
  // The two names don't share a stem: one has "bnmm" where the other has "bmnm". They are storage
  // keys and must be kept letter for letter.
  EXPECT_EQ(FileController::ReadText("zxcvbnmmhh6"), "true");
  EXPECT_EQ(FileController::ReadText("zxcvbmnmhh7"), "true");

  profile().ResetCaches();
  EXPECT_TRUE(profile().IsPolicyAccepted());
  EXPECT_TRUE(profile().IsPlayerPurchased());
  // Clearing the flag has to reach the file too, otherwise the old true would return once the
  // caches are dropped.
  profile().SetPolicyAccepted(false);
  profile().ResetCaches();
  EXPECT_FALSE(profile().IsPolicyAccepted());
}

TEST_F(PlayerControllerTest, UnlockLevelsFinishesTheTutorial) {
  profile().UnlockLevels();
  EXPECT_EQ(reloads_, 1);
  // Indices count from 0, so 999 is the thousandth level. The tutorial counts as finished although
  // no level was completed.
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 999);
  EXPECT_TRUE(profile().IsTutorialFinished());
  profile().ResetCaches();
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 999);
}

TEST_F(PlayerControllerTest, ResetLevelProgressKeepsTheCurrentIndex) {
  // Going to 20 and back to 7 leaves the highest and the current index different, so the test can
  // tell which of them the reset clears.
  profile().SetCurrentLevelIndex(20);
  profile().SetCurrentLevelIndex(7);
  // 0 and 99 are the two ends of the range that is reset, and 100 is the first index beyond it.
  for (const int levelIndex : {0, 99, 100}) {
    profile().SaveLevelStats(levelIndex, LevelStats(1, 1, 3, 3));
  }
  EXPECT_TRUE(profile().GetLevelStats(0).has_value());  // now cached

  profile().ResetLevelProgress();
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(profile().GetMaxReachedLevelIndex(), 0);
  EXPECT_EQ(profile().GetCurrentLevelIndex(), 7);
  // This result was cached above, so the reset has to clear the cache as well as the file.
  EXPECT_EQ(profile().GetLevelStats(0), std::nullopt);
  EXPECT_EQ(profile().GetLevelStats(99), std::nullopt);
  // Only the first hundred levels are reset.
  EXPECT_TRUE(profile().GetLevelStats(100).has_value());
  EXPECT_FALSE(fileNames().contains("zxcvbneml.nrvk"));
}

}  // namespace
}  // namespace tarsel
