#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class RigidBody;
class Selectable;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// One fruit: thrown up out of its plant, landed on the board once it has
// come down to the landing height, then flown to the HUD's fruit counter.
// It counts as a running animation from its scale-up until it arrives.
class PlantFruitController : public engine::Behaviour {
 public:
  static constexpr int32_t STATE_GONE = 0;
  static constexpr int32_t STATE_SPAWN = 1;
  static constexpr int32_t STATE_IDLE = 2;
  static constexpr int32_t STATE_COLLECTION = 3;
  // World height at or below which a falling fruit stays where it is.
  static constexpr float LANDING_HEIGHT = 1.0f;
  // Units along its own up axis the fruit starts above the plant.
  static constexpr float SPAWN_RAISE = 1.5f;
  // Seconds of the flight to the counter.
  static constexpr float DURATION_COLLECTION = 1.0f;

  // The play state it reports to; set by the generator that pools it.
  void SetSharedData(GameSharedData* shared);

  // Just handed out by the pool at the plant: throw it up and grow it in.
  void OnSpawn();
  // Flies to the HUD's fruit target after `delay` seconds.
  void CollectFruit(float delay);

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  engine::RigidBody* objRigidBody = nullptr;
  engine::Collider* objCollider = nullptr;
  std::vector<engine::TweenAnimation*> tweenAnimations;
  int32_t currentState = STATE_GONE;
  engine::TweenHandle fruitCollectionAnim1;
  engine::Selectable* selectable = nullptr;

  void onFixedUpdate() override;

 protected:
  void onAttach() override;

 private:
  void OnCollectionArrived();
  GameSharedData* Shared() const;

  std::weak_ptr<void> sharedLifetime_;
  // Set by OnSpawn; the landing test waits for it, since the pool parks
  // fruit inside the plant.
  bool spawned_ = false;
};

}  // namespace tarsel
