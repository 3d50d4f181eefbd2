#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/GameController/Ui/GameUiStarController.h"

namespace engine {
class Node;
class Scene;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The HUD's collectibles: the three star slots, the fruit counter with its
// collect button, and the bonus stars that fly into the empty slots when the
// level is won. The counter and bonus texts are written into their Text
// widgets and kept as strings too.
//
// While it exists it is its scene's GameUiCollectiblesHelper service, which
// is how plants, fruit and stars on the board reach it.
class GameUiCollectiblesHelper {
 public:
  // Seconds before the first fruit of a gathering leaves, and between fruit.
  static constexpr float DELAY_FRUIT_COLLECTION = 1.5f;
  static constexpr float INTERVAL_FRUIT_COLLECTION = 0.05f;
  // Bonus star flight: seconds apart, flight time, the hop (world units,
  // downwards) and the pop to double size after it.
  static constexpr float INTERVAL_BONUS_STAR = 0.5f;
  static constexpr float DURATION_BONUS_STAR_JUMP = 1.0f;
  static constexpr float BONUS_STAR_JUMP_HEIGHT = -0.5f;
  static constexpr float DELAY_BONUS_STAR_SCALE = 1.5f;
  static constexpr float DURATION_BONUS_STAR_SCALE = 0.5f;
  static constexpr float BONUS_STAR_SCALE = 2.0f;
  // Scale a counter widget pops from.
  static constexpr float POP_SCALE = 0.5f;

  // `tGuiTop` and `tGuiBottom` are the canvas's bars; the collection targets
  // hang under `mainCamera`; `tCollectionTouchLayer` swallows board touches
  // while fruit come out.
  GameUiCollectiblesHelper(GameSharedData* sharedData, engine::Node* tGuiTop,
                           engine::Node* tGuiBottom, engine::Node* mainCamera,
                           engine::Node* tCollectionTouchLayer);
  ~GameUiCollectiblesHelper();
  GameUiCollectiblesHelper(const GameUiCollectiblesHelper&) = delete;
  GameUiCollectiblesHelper& operator=(const GameUiCollectiblesHelper&) = delete;

  // The scene's helper, or nullptr.
  static GameUiCollectiblesHelper* Of(const engine::Scene& scene);

  // One star entry during generation: its slot shows an empty base.
  void AddStar();
  // A picked star arrived: fills the first empty shown slot.
  bool OnStarCollected();
  // A plant was built with `fruitCount` fruit.
  void AddFruit(int32_t fruitCount);
  // A fruit arrived; the last one completes the level.
  void OnFruitCollected();
  // Sends every fruit on the board to the counter.
  void OnAutoCollectClicked();
  void ShowAutoCollect();
  void SetCollectionTouchLayerState(bool isActive);
  // The bonus moves left fly into the empty slots; `onComplete` when the
  // last lands, or at once when there is nothing to fly.
  void AnimateBonusStars(std::function<void()> onComplete);
  // Every reload: three empty bases, bonus stars back at rest.
  void Reset();

  // Fields, in the order the rest of the game knows them.
  engine::Node* imgFruitCount = nullptr;
  engine::Node* tStarParent = nullptr;
  GameSharedData* sharedData = nullptr;
  engine::Node* tCollectibles = nullptr;
  std::vector<std::unique_ptr<GameUiStarController>> starList;
  engine::Node* tFruitParent = nullptr;
  engine::TweenAnimation* animFruitParent = nullptr;
  engine::Node* txFruitCount = nullptr;
  engine::Node* txFruitCountMax = nullptr;
  engine::Node* txBonusMovesLeft = nullptr;
  engine::TweenAnimation* animFruitCollection = nullptr;
  engine::Node* btnCollectFruits = nullptr;
  engine::Node* particleCollectionIndicator = nullptr;
  engine::Node* tBonusMoveStar1 = nullptr;
  engine::Node* tBonusMoveStar2 = nullptr;
  engine::Node* tBonusMoveStar3 = nullptr;
  engine::Node* tBonusMoveStarStatic = nullptr;
  std::vector<engine::Node*> tBonusMoveStarList;
  // Where flying fruit and stars go.
  engine::Node* tFruitCollectionTarget = nullptr;
  engine::Node* tStarCollectionTarget = nullptr;
  engine::Node* tCollectionTouchLayer = nullptr;
  // What the counter and the bonus text show.
  std::string fruitCountText;
  std::string fruitCountMaxText;
  std::string bonusMovesText;

 private:
  GameSharedData* Shared() const;
  void ShowFruitCount();
  static void Pop(engine::Node* widget, engine::TweenAnimation* anim);

  engine::Scene* scene_ = nullptr;
  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
