#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Liveness.h"
#include "engine/math/Vec3.h"
#include "engine/time/Countdown.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class EntityController;
class GameSharedData;

// The easter egg's saucer: hidden until the marked entity is tapped, then it
// swoops in over it, lowers its beam, holds it while the entity rises and
// shrinks into it, draws the beam back in and flies off. The level counts as
// animating from the tap until the beam is back, so it can neither end nor
// fail meanwhile.
class FlyingSaucerHelper : public FrameListener {
 public:
  // Seconds the beam holds the entity: as long as its rise (BeamUp).
  static constexpr float BEAM_DURATION = 4.5f;
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_BEAM = 1;
  static constexpr std::string_view GO_BEAM = "Beam";
  // Seconds of the flights in and out, and of the beam growing or shrinking.
  static constexpr float DURATION_FLIGHT = 0.5f;
  static constexpr float DURATION_BEAM_SCALE = 1.0f;
  // Where it comes from (world) and where it leaves to (the holder's space),
  // and its height over the board.
  static constexpr engine::Vec3 POSITION_ARRIVE_FROM{-10, 5, 0};
  static constexpr engine::Vec3 POSITION_LEAVE_TO{12, 5, 0};
  static constexpr float HOVER_HEIGHT = 5.0f;

  // Makes the saucer from its template under `holder` (the board's
  // easter-egg node), hidden with its beam; tFlyingSaucer stays null when
  // the template is missing.
  FlyingSaucerHelper(GameSharedData* sharedData, engine::Node* holder);
  ~FlyingSaucerHelper() override;

  // Comes for `entity`; nothing while a visit is under way.
  void Trigger(EntityController* entity);
  bool IsBusy() const { return busy_; }
  // The saucer's node while it exists (the scene may have deleted it).
  engine::Node* Saucer() const;

  void onFixedUpdate() override;

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  engine::Node* tFlyingSaucer = nullptr;
  engine::Node* tBeam = nullptr;
  engine::Vec3 v3DefBeamScale{1, 1, 1};
  EntityController* targetEntity = nullptr;
  engine::Countdown currentStateTimeLeft;
  int32_t currentState = STATE_IDLE;

 private:
  void OnArrived();
  void OnBeamGrown();
  void OnBeamShrunk();

  bool busy_ = false;
  bool registered_ = false;
  int saucerId_ = 0;
  engine::Liveness alive_;
};

}  // namespace tarsel
