#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Liveness.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;
class ProximityController;

// The level's one movement control: four straight arrows that move to the
// selected stone or wooden block and push it one cell along the board's axes
// (forward +z, right +x). Only free directions get an arrow; the move is
// spent when the push has ended. It lives on the map's "Direction" object,
// which must stay unrotated: pushes follow its own axes.
class DirectionController : public engine::Component {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_MOVING = 1;
  // The sound key while nothing is selected.
  static constexpr int32_t SFX_KEY_INVALID = -1;
  // The arrow children, each with a Selectable: a tap selects it.
  static constexpr std::string_view GO_ARROW_FORWARD = "ArrowForward";
  static constexpr std::string_view GO_ARROW_RIGHT = "ArrowRight";
  static constexpr std::string_view GO_ARROW_LEFT = "ArrowLeft";
  static constexpr std::string_view GO_ARROW_BACKWARD = "ArrowBackward";

  DirectionController();
  ~DirectionController() override;

  // Once per level scene: finds the arrows and makes a tap on each push.
  void Initialize(GameSharedData* sharedData);

  // The arrows at `target` (an entity's object), one per free direction.
  // Refused, with every selection cleared, while the level is not being
  // played or a push runs.
  void ShowDirections(engine::Node* target, int32_t sfxKeyMove);
  void HideDirections();
  // Each pushes only when the last surroundings check found that way free.
  void MoveForward();
  void MoveBackward();
  void MoveLeft();
  void MoveRight();
  // Pushes the target by `direction` (world units) over 0.5 s; one push at
  // a time, and only while the level is played.
  void Move(engine::Vec3 direction, bool decreaseMove);
  // The end of a push: spends the move and offers the arrows again while
  // moves remain.
  void OnMovementComplete(bool decreaseMove);
  // Back to idle with nothing selected, from any state. A push already
  // under way still lands and still costs its move.
  void ResetSelection();
  bool IsMoving() const { return currentState == STATE_MOVING; }
  // The selected entity's object; null when none is selected or it is gone.
  engine::Node* GetTarget() const;

  // Fields, in the order the rest of the game knows them.
  engine::Node* arrowForward = nullptr;
  engine::Node* arrowRight = nullptr;
  engine::Node* arrowLeft = nullptr;
  engine::Node* arrowBackward = nullptr;
  GameSharedData* sharedData = nullptr;
  std::unique_ptr<ProximityController> proximityController;
  int32_t currentState = STATE_IDLE;
  int32_t sfxKeyMove = SFX_KEY_INVALID;

 protected:
  void onDestroy() override;

 private:
  GameSharedData* Shared() const;
  // The tutorial of `level` is running and still restricts the arrows.
  bool TutorialRestricts(int level) const;
  void ClearSelection();
  void SpendMove();
  engine::Node* FindArrow(std::string_view name, void (DirectionController::*push)(),
                          engine::ListenerHandle& handle);

  // The target by id, so a block that burnt away is simply gone.
  int targetId_ = 0;
  // Bumped by every push and every reset: a push whose number is no longer
  // current was reset while it ran.
  uint64_t action_ = 0;
  std::weak_ptr<void> sharedLifetime_;
  engine::Liveness alive_;
  engine::ListenerHandle forwardHandle_, rightHandle_, leftHandle_, backwardHandle_;
};

}  // namespace tarsel
