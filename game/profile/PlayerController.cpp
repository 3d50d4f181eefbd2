#include "game/profile/PlayerController.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "game/kit/FileController.h"
#include "game/kit/XConst.h"

namespace tarsel {

namespace {

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

PlayerLife fullLife() {
  PlayerLife life;
  life.remainingLife = XConst::MAX_LIFE_COUNT;
  // A start of 0 means no countdown is running; DecreaseLife tests for it before setting the time.
  life.lastLifeConsumptionDate = 0;
  return life;
}

}  // namespace

PlayerController::PlayerController() : clock_(systemMillis) {}

PlayerController& PlayerController::GetInstance() {
  // Deliberately leaked: the profile outlives every scene and static.
  static PlayerController* instance = new PlayerController();
  return *instance;
}

// A get that may write: with no stored record it saves a full one, so later calls find the same
// state.
PlayerLife PlayerController::GetPlayerLife() {
  if (auto life = FileController::Read<PlayerLife>(XConst::KEY_PLAYER_LIFE)) return *life;
  return ResetPlayerLife();
}

PlayerLife PlayerController::ResetPlayerLife() {
  const PlayerLife life = fullLife();
  UpdatePlayerLife(life);
  return life;
}

// Replaces the whole record. A LifeStatusChecker works on its own copy, so after a change made
// elsewhere it needs ReloadPlayerLife before its next step, or it can overwrite this one.
void PlayerController::UpdatePlayerLife(const PlayerLife& life) {
  FileController::Write(XConst::KEY_PLAYER_LIFE, life);
}

PlayerLife PlayerController::DecreaseLife() {
  PlayerLife life = GetPlayerLife();
  if (IsTutorialFinished()) {
    // From 5 lives and start 0, the first loss leaves 4 and starts the countdown; the second
    // leaves 3 and keeps that start, so time already run is not lost.
    if (life.remainingLife >= 1) --life.remainingLife;
    // Even at 0 lives the countdown must run, or the lives never come back.
    if (life.lastLifeConsumptionDate == 0) life.lastLifeConsumptionDate = clock_();
    UpdatePlayerLife(life);
  }
  return life;
}

PlayerLife PlayerController::IncreaseLife() {
  PlayerLife life = GetPlayerLife();
  // The countdown start stays even at full lives: the refill clock credits the
  // time already run when the next life is spent.
  if (life.remainingLife < XConst::MAX_LIFE_COUNT) {
    ++life.remainingLife;
    UpdatePlayerLife(life);
  }
  return life;
}

PlayerLife PlayerController::BoostPlayerLifeTime() {
  PlayerLife life = GetPlayerLife();
  // An earlier start brings the due time forward: 25 minutes left become 15. With 8 left the life
  // is 2 minutes overdue, and LifeStatusChecker credits it once it has reloaded the record,
  // counting those 2 minutes toward the next life.
  life.lastLifeConsumptionDate -= LIFE_TIME_BOOST_VALUE;
  UpdatePlayerLife(life);
  return life;
}

PlayerInventory PlayerController::GetInventory() {
  if (auto inventory = FileController::Read<PlayerInventory>(XConst::KEY_PLAYER_INVENTORY)) {
    return *inventory;
  }
  const PlayerInventory inventory(XConst::VAL_INVENTORY_INITIAL_COINS,
                                  XConst::VAL_INVENTORY_INITIAL_HINTS);
  SetInventory(inventory);
  return inventory;
}

void PlayerController::SetInventory(const PlayerInventory& inventory) {
  FileController::Write(XConst::KEY_PLAYER_INVENTORY, inventory);
}

PlayerSettings PlayerController::GetPlayerSettings() {
  if (auto settings = FileController::Read<PlayerSettings>(XConst::KEY_PLAYER_SETTINGS)) {
    return *settings;
  }
  const PlayerSettings settings;
  SetPlayerSettings(settings);
  return settings;
}

void PlayerController::SetPlayerSettings(const PlayerSettings& settings) {
  FileController::Write(XConst::KEY_PLAYER_SETTINGS, settings);
}

int PlayerController::GetCurrentLevelIndex() {
  // NOT_SET marks an index not read yet, so the file is consulted on first use and the cache
  // answers afterwards.
  if (currentLevelIndex == NOT_SET) {
    currentLevelIndex = FileController::Read<int>(XConst::KEY_GAMEPLAY_LEVEL);
  }
  return currentLevelIndex;
}

void PlayerController::SetCurrentLevelIndex(int levelIndex) {
  currentLevelIndex = levelIndex;
  FileController::Write(XConst::KEY_GAMEPLAY_LEVEL, levelIndex);
  // The getter loads the stored maximum if it is not cached, so the comparison holds right after a
  // start. With a maximum of 12, going back to level 5 leaves it alone and moving to 13 raises it.
  if (levelIndex > GetMaxReachedLevelIndex()) {
    maxReachedLevelIndex = levelIndex;
    FileController::Write(XConst::KEY_PLAYER_MAX_LEVEL, levelIndex);
  }
}

void PlayerController::StoreCurrentLevelIndex(int levelIndex) {
  currentLevelIndex = levelIndex;
  FileController::Write(XConst::KEY_GAMEPLAY_LEVEL, levelIndex);
}

int PlayerController::GetMaxReachedLevelIndex() {
  if (maxReachedLevelIndex == NOT_SET) {
    maxReachedLevelIndex = FileController::Read<int>(XConst::KEY_PLAYER_MAX_LEVEL);
  }
  return maxReachedLevelIndex;
}

void PlayerController::OnLevelCompleted(const LevelStats& stats) {
  // Taken before the index moves on, so the result is filed under the level just played. Finishing
  // level 9 for the first time raises the maximum to 10, which ends the tutorial.
  const int levelIndex = GetCurrentLevelIndex();
  // A replay's result replaces the stored one, better or worse.
  SaveLevelStats(levelIndex, stats);
  SetCurrentLevelIndex(levelIndex + 1);
  IncreaseLife();
}

void PlayerController::SaveLevelStats(int levelIndex, const LevelStats& stats) {
  FileController::Write(LevelStatsKey(levelIndex), stats);
  // Only refresh what is already cached; an uncached level is read from its
  // file when first asked for.
  if (auto cached = dicLevelStats.find(levelIndex); cached != dicLevelStats.end()) {
    cached->second = stats;
  }
}

std::optional<LevelStats> PlayerController::GetLevelStats(int levelIndex) {
  if (auto cached = dicLevelStats.find(levelIndex); cached != dicLevelStats.end()) {
    return cached->second;
  }
  auto stats = FileController::Read<LevelStats>(LevelStatsKey(levelIndex));
  // Only results that exist are cached; a level without one is looked up in its file again on the
  // next call.
  if (stats) dicLevelStats.emplace(levelIndex, *stats);
  return stats;
}

bool PlayerController::IsTutorialFinished() {
  // Looks at the highest index, not the current one: a player who has reached level 12 pays a life
  // even when replaying level 3.
  return GetMaxReachedLevelIndex() > END_OF_TUTORIAL_LEVEL;
}

bool PlayerController::IsPolicyAccepted() {
  return ReadFlag(isPolicyAccepted, XConst::KEY_POLICY_ACCEPTED);
}

void PlayerController::SetPolicyAccepted(bool accepted) {
  WriteFlag(isPolicyAccepted, XConst::KEY_POLICY_ACCEPTED, accepted);
}

bool PlayerController::IsPlayerPurchased() {
  return ReadFlag(isPlayerPurchased, XConst::KEY_PLAYER_PURCHASED);
}

void PlayerController::SetPlayerPurchased(bool purchased) {
  WriteFlag(isPlayerPurchased, XConst::KEY_PLAYER_PURCHASED, purchased);
}

void PlayerController::ResetStats() {
  for (int levelIndex = 0; levelIndex < XConst::MAX_LEVEL_COUNT; ++levelIndex) {
    FileController::Clear(LevelStatsKey(levelIndex));
  }
  // The cache is emptied before the reload, or the new scene would still be given the deleted
  // results.
  dicLevelStats.clear();
  ReloadActiveScene();
}

void PlayerController::ResetLevelProgress() {
  FileController::Clear(XConst::KEY_PLAYER_MAX_LEVEL);
  // Must come before ResetStats, whose scene reload may ask for the highest index and would get
  // the old one from the cache.
  maxReachedLevelIndex = NOT_SET;
  // ResetStats already reloads the scene; one reload is enough.
  ResetStats();
}

void PlayerController::UnlockLevels() {
  // Cache and file are set together so both give 999. This also makes IsTutorialFinished true, so
  // losing a life counts from here on.
  maxReachedLevelIndex = MAX_LEVEL;
  FileController::Write(XConst::KEY_PLAYER_MAX_LEVEL, MAX_LEVEL);
  ReloadActiveScene();
}

void PlayerController::SetClock(Clock clock) {
  if (clock) {
    clock_ = std::move(clock);
  } else {
    // An empty function would throw when called, so it selects the system clock and clock_ stays
    // callable.
    clock_ = systemMillis;
  }
}

void PlayerController::SetSceneReloader(SceneReloader reloader) {
  sceneReloader_ = std::move(reloader);
}

// Touches memory only. Setters write to the file as they update a cache, so no change is lost by
// dropping it.
void PlayerController::ResetCaches() {
  currentLevelIndex = NOT_SET;
  maxReachedLevelIndex = NOT_SET;
  isPolicyAccepted = NOT_SET;
  isPlayerPurchased = NOT_SET;
  dicLevelStats.clear();
}

void PlayerController::ResetForDataDirectory(std::string dataDirectory) {
  // The path changes and the caches are dropped together; otherwise values cached from the former
  // directory would be served for the new one.
  FileController::SetPersistentPath(std::move(dataDirectory));
  PlayerController& profile = GetInstance();
  profile.ResetCaches();
  profile.SetClock(nullptr);
  profile.SetSceneReloader(nullptr);
}

std::string PlayerController::LevelStatsKey(int levelIndex) {
  // Saving, reading and clearing share this key, for example the prefix followed by 12 for level
  // 12. Changing its form would leave stored results unreachable.
  return std::string(XConst::KEY_PLAYER_LEVEL_STATS) + std::to_string(levelIndex);
}

bool PlayerController::ReadFlag(int& cache, std::string_view key) {
  // The cache is an int, not a bool, because it needs a third state for a flag not read yet.
  if (cache == NOT_SET) cache = FileController::Read<bool>(key) ? TRUE : FALSE;
  return cache == TRUE;
}

void PlayerController::WriteFlag(int& cache, std::string_view key, bool value) {
  cache = value ? TRUE : FALSE;
  FileController::Write(key, value);
}

void PlayerController::ReloadActiveScene() {
  // With no reloader installed, the developer operations still change the profile and just skip
  // the reload.
  if (sceneReloader_) sceneReloader_();
}

}  // namespace tarsel
