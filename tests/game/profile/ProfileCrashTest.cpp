#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/platform/FileOps.h"
#include "game/kit/FileController.h"
#include "game/profile/PlayerController.h"
#include "game/profile/ProfileJson.h"
#include "tests/game/profile/ProfileTestSupport.h"

namespace tarsel {
namespace {

// One state of every value a save touches.
struct Generation {
  PlayerLife life;
  PlayerInventory inventory;
  PlayerSettings settings;
  int level;
  LevelStats stats;
  bool policy;

  // Each key's stored JSON text in this state.
  std::map<std::string, std::string> Texts() const {
    return {
        {"zxcca", ProfileJson::toText(life)},        {"ZXCS", ProfileJson::toText(inventory)},
        {"ZXCF", ProfileJson::toText(settings)},     {"zxcvbne", ProfileJson::toText(level)},
        {"zxcvbneml", ProfileJson::toText(level)},   {"zxcvbnmmhh44", ProfileJson::toText(stats)},
        {"zxcvbnmmhh6", ProfileJson::toText(policy)}};
  }

  // Saves every value, as the game does, one file after the other.
  void Save() const {
    PlayerController& profile = PlayerController::GetInstance();
    profile.UpdatePlayerLife(life);
    profile.SetInventory(inventory);
    profile.SetPlayerSettings(settings);
    profile.SetCurrentLevelIndex(level);
    profile.SaveLevelStats(4, stats);
    profile.SetPolicyAccepted(policy);
  }
};

Generation Old() {
  PlayerLife life;
  life.remainingLife = 2;
  life.lastLifeConsumptionDate = 1767225600000;
  PlayerSettings settings;
  settings.musicVolume = 0.0f;
  return {life, PlayerInventory(50, 3), settings, 3, LevelStats(3, 1, 3, 0), false};
}

Generation New() {
  PlayerLife life;
  life.remainingLife = 5;
  PlayerSettings settings;
  settings.powerSaveMode = 1;
  return {life, PlayerInventory(1234, 9), settings, 7, LevelStats(4, 4, 3, 3), true};
}

// The child's own stop: the step of the save at which it kills itself.
int g_stepsSeen = 0;
int g_killAtStep = -1;

void CountOrDie(const char*) {
  if (g_stepsSeen++ == g_killAtStep) ::raise(SIGKILL);
}

class ProfileCrashTest : public testing::ProfileDirectoryTest {
 protected:
  // Starts a child that takes up the profile and saves the new generation.
  pid_t StartSave(int killAtStep) {
    const pid_t child = ::fork();
    if (child == 0) {
      g_stepsSeen = 0;
      g_killAtStep = killAtStep;
      engine::FileOps::setStepHook(CountOrDie);
      PlayerController::ResetForDataDirectory(dir_.string());
      New().Save();
      ::_exit(g_stepsSeen < 256 ? g_stepsSeen : 255);
    }
    return child;
  }

  // After a child ended, however it ended: every key holds its old or its
  // new value, and the next start leaves no temporary file behind.
  void ExpectOldOrNewThenReset(const std::string& how) {
    PlayerController::ResetForDataDirectory(dir_.string());
    const auto before = Old().Texts();
    const auto after = New().Texts();
    std::set<std::string> names;
    for (const auto& [key, oldText] : before) {
      const auto text = FileController::ReadText(key);
      ASSERT_TRUE(text == oldText || text == after.at(key))
          << how << ": " << key << " holds " << text.value_or("nothing");
      names.insert(key + ".nrvk");
    }
    ASSERT_EQ(fileNames(), names) << how;
    Restore(Old());
  }

  // Puts every file back as `g` has it, the highest level included (which a
  // save never lowers).
  static void Restore(const Generation& g) {
    for (const auto& [key, text] : g.Texts())
      ASSERT_TRUE(FileController::WriteText(key, text));
  }
};

// A save killed at each of its file operations, then at a few hundred random
// moments, never leaves a torn, lost or mixed-up value.
TEST_F(ProfileCrashTest, ASaveKilledAnywhereLeavesEachValueOldOrNew) {
  Restore(Old());
  // A save that runs to its end: how many steps it has, and how long it takes.
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  const pid_t whole = StartSave(-1);
  ASSERT_GT(whole, 0);
  ::waitpid(whole, &status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status));
  const int steps = WEXITSTATUS(status);
  ASSERT_EQ(steps, 7 * 7) << "seven files of seven steps each";
  ExpectOldOrNewThenReset("an uninterrupted save");

  int kills = 0;
  for (int at = 0; at < steps; ++at) {
    const pid_t child = StartSave(at);
    ::waitpid(child, &status, 0);
    kills += WIFSIGNALED(status) ? 1 : 0;
    ExpectOldOrNewThenReset("killed at step " + std::to_string(at));
  }
  EXPECT_EQ(kills, steps);

  // Random moments within the time a save takes. That time varies with the
  // disk, so the window shrinks when a child finished first and grows back
  // when it was caught.
  double window =
      static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  int randomKills = 0;
  for (int round = 0; round < 1000 && randomKills < 250; ++round) {
    const pid_t child = StartSave(-1);
    std::uniform_real_distribution<double> moment(0, std::max(window, 1.0));
    ::usleep(static_cast<useconds_t>(moment(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    const bool caught = WIFSIGNALED(status);
    randomKills += caught ? 1 : 0;
    window *= caught ? 1.05 : 0.8;
    ExpectOldOrNewThenReset("random round " + std::to_string(round) + " of seed " +
                            std::to_string(seed));
  }
  EXPECT_EQ(randomKills, 250) << "seed " << seed;
  RecordProperty("kills", kills + randomKills);
}

}  // namespace
}  // namespace tarsel
