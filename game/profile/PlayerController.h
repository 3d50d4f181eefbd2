#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/profile/LevelStats.h"
#include "game/profile/PlayerInventory.h"
#include "game/profile/PlayerLife.h"
#include "game/profile/PlayerSettings.h"

namespace tarsel {

// The one access point to the player profile. Every change is on disk when
// the call returns. Lives, inventory and settings are read from their files on
// every get (callers own the returned copies and save changes back); level
// indices, the two flags and level results are cached after the first read,
// and a cached value set while its file cannot be written stays set for the
// run, so what is played never depends on whether a save worked.
class PlayerController {
 public:
  // Milliseconds the rewarded video moves the refill countdown start back.
  static constexpr int64_t LIFE_TIME_BOOST_VALUE = 600000;
  // Levels up to this index are the tutorial: they cost no life.
  static constexpr int END_OF_TUTORIAL_LEVEL = 9;
  static constexpr int MAX_LEVEL = 999;
  static constexpr int NOT_SET = -1;
  static constexpr int FALSE = 0;
  static constexpr int TRUE = 1;

  // Milliseconds since the Unix epoch (UTC).
  using Clock = std::function<int64_t()>;
  // Reloads the active scene; the application installs it.
  using SceneReloader = std::function<void()>;

  // Created on first use, never destroyed.
  static PlayerController& GetInstance();

  PlayerController(const PlayerController&) = delete;
  PlayerController& operator=(const PlayerController&) = delete;

  // Absent: a fresh record with full lives is written and returned.
  PlayerLife GetPlayerLife();
  PlayerLife ResetPlayerLife();
  void UpdatePlayerLife(const PlayerLife& life);
  // Spends a life once the tutorial is over (never below 0) and starts the
  // refill countdown if none runs; during the tutorial nothing is written.
  PlayerLife DecreaseLife();
  // Gives a life back up to 5; the countdown start is left as it was.
  PlayerLife IncreaseLife();
  // Brings the next life 10 minutes closer.
  PlayerLife BoostPlayerLifeTime();

  // Absent: the default record is written and returned.
  PlayerInventory GetInventory();
  void SetInventory(const PlayerInventory& inventory);
  PlayerSettings GetPlayerSettings();
  void SetPlayerSettings(const PlayerSettings& settings);

  int GetCurrentLevelIndex();
  // Also raises the highest index reached; it never goes down here.
  void SetCurrentLevelIndex(int levelIndex);
  // Stores the current index and leaves the highest one alone: tools that
  // start a chosen level without unlocking it.
  void StoreCurrentLevelIndex(int levelIndex);
  int GetMaxReachedLevelIndex();

  // Stores the current level's result, moves on to the next level and gives
  // a life back.
  void OnLevelCompleted(const LevelStats& stats);
  void SaveLevelStats(int levelIndex, const LevelStats& stats);
  std::optional<LevelStats> GetLevelStats(int levelIndex);

  bool IsTutorialFinished();
  bool IsPolicyAccepted();
  void SetPolicyAccepted(bool accepted);
  bool IsPlayerPurchased();
  void SetPlayerPurchased(bool purchased);

  // Developer operations; each ends by reloading the active scene.
  // Deletes every level result.
  void ResetStats();
  // Forgets the highest index and every level result; the current index stays.
  void ResetLevelProgress();
  // Marks every level as reached.
  void UnlockLevels();

  void SetClock(Clock clock);
  void SetSceneReloader(SceneReloader reloader);

  // Forgets every cached value, so the next reads come from the files.
  void ResetCaches();
  // For tests and tools: the profile now lives in `dataDirectory`, with empty
  // caches, the system clock and no scene reloader.
  static void ResetForDataDirectory(std::string dataDirectory);

 private:
  PlayerController();

  static std::string LevelStatsKey(int levelIndex);
  // The cached flag as TRUE/FALSE, read from `key` on first use.
  static bool ReadFlag(int& cache, std::string_view key);
  static void WriteFlag(int& cache, std::string_view key, bool value);
  void ReloadActiveScene();

  int currentLevelIndex = NOT_SET;
  int maxReachedLevelIndex = NOT_SET;
  int isPolicyAccepted = NOT_SET;
  int isPlayerPurchased = NOT_SET;
  std::map<int, LevelStats> dicLevelStats;

  Clock clock_;
  SceneReloader sceneReloader_;
};

}  // namespace tarsel
