#pragma once

#include <string_view>

namespace engine {
class Node;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

// One star slot of the HUD (also of the success dialog): an empty base, and
// the star shown in it once a star has been collected.
class GameUiStarController {
 public:
  // Finds the base `starBaseName` under `tCollectibles` and the star
  // `starName` under the base; a missing star leaves a slot that never fills.
  GameUiStarController(engine::Node* tCollectibles, std::string_view starBaseName,
                       std::string_view starName);

  // Container, base and star hidden.
  void Reset();
  // Container (if hidden) and base shown: an empty slot.
  void Activate();
  // Fills a shown, empty slot and replays the star's appear tween; false
  // when the slot is hidden, has no star or is already filled.
  bool TryStarCollection();
  bool IsStarShown() const;

  // Fields, in the order the rest of the game knows them.
  engine::Node* tStarBase = nullptr;
  engine::Node* tStar = nullptr;
  engine::Node* tCollectibles = nullptr;
  engine::TweenAnimation* tweenStar = nullptr;
};

}  // namespace tarsel
