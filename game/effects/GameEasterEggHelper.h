#pragma once

#include <memory>

namespace tarsel {

class EntityController;
class FlyingSaucerHelper;
class GameSharedData;

// The level's decorations that react to the player: on the 51st level (index
// 50) a flying saucer that beams up the marked wooden block when it is
// tapped. One per level's play state; without the saucer every call does
// nothing.
class GameEasterEggHelper {
 public:
  static constexpr int LEVEL_INDEX_FLYING_SAUCER = 50;

  explicit GameEasterEggHelper(GameSharedData* sharedData);
  ~GameEasterEggHelper();
  GameEasterEggHelper(const GameEasterEggHelper&) = delete;
  GameEasterEggHelper& operator=(const GameEasterEggHelper&) = delete;

  // The marked entity was tapped while nothing animated.
  void TriggerFlyingSaucer(EntityController* entity);
  // For the level now being played: drops the saucer of the board that was
  // left (a visit under way with it) and makes one on the 51st level. "Next"
  // and restarts rebuild the board in this same play state.
  void Reload();

  GameSharedData* sharedData = nullptr;
  // Null on every other level, or when its template is missing.
  std::unique_ptr<FlyingSaucerHelper> flyingSaucerHelper;
};

}  // namespace tarsel
