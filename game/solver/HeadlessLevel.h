#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/solver/MovePlayer.h"

namespace engine {
class HeadlessHost;
}

namespace tarsel {

class GameController;
class GameSharedData;

// Where a level comes from: a shipped level by its number (from 1), or the
// text of a level file.
struct LevelSource {
  int number = 0;
  std::string text;
  std::string name;  // for messages: the file's path
};

// One level played without a window, set up the way the headless player
// sets it up: a profile of its own in a fresh folder (removed afterwards),
// the level made the profile's current one, the gameplay scene loaded and
// the first frame run. Only one may exist at a time (the profile is a
// process-wide singleton).
class HeadlessLevel {
 public:
  ~HeadlessLevel();
  HeadlessLevel(const HeadlessLevel&) = delete;
  HeadlessLevel& operator=(const HeadlessLevel&) = delete;

  // nullptr and `error` when the level cannot be played.
  static std::unique_ptr<HeadlessLevel> Open(const LevelSource& source, uint64_t seed,
                                             std::string& error);

  engine::HeadlessHost& host() { return *host_; }
  GameController& controller() { return *controller_; }
  GameSharedData& shared();
  MovePlayer& player() { return *player_; }
  // The profile's index of the level being played (0 for a level file).
  int levelIndex() const { return levelIndex_; }

 private:
  HeadlessLevel() = default;

  std::string dataDir_;
  std::unique_ptr<engine::HeadlessHost> host_;
  GameController* controller_ = nullptr;
  std::unique_ptr<MovePlayer> player_;
  int levelIndex_ = 0;
};

}  // namespace tarsel
