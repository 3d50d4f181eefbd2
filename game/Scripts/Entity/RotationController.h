#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Liveness.h"
#include "engine/input/ListenerHandle.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;
class RotationReceiver;

// The level's one rotation control: two curved arrows that sit on the
// selected light source or mirror and turn its turning part by 45 degrees
// (left: -45, counter-clockwise seen from above; right: +45). The move is
// spent when the turn has ended. It lives on the map's "Rotation" object.
class RotationController : public engine::Component {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_ROTATING = 1;
  // The sound key while nothing is selected.
  static constexpr int32_t SFX_KEY_INVALID = -1;
  // The arrow children, each with a Selectable: a tap selects it.
  static constexpr std::string_view GO_ROTATE_LEFT = "RotateLeft";
  static constexpr std::string_view GO_ROTATE_RIGHT = "RotateRight";
  // Degrees of one turn.
  static constexpr float ROTATION_STEP = 45.0f;

  RotationController();
  ~RotationController() override;

  // Once per level scene: finds the arrows and makes a tap on each turn.
  void Initialize(GameSharedData* sharedData);

  // The arrows on `target` (the entity's turning part), placed and turned
  // with it. Refused, with every selection cleared, while the level is not
  // being played or a turn runs (the running turn keeps its entity).
  void ShowRotations(engine::Node* target, RotationReceiver* rotationReceiver,
                     int32_t sfxKeyRotate);
  void HideRotations();
  void TurnLeft() { Rotate(-ROTATION_STEP); }
  void TurnRight() { Rotate(ROTATION_STEP); }
  // Turns the target's heading by `y` degrees over 0.5 s, dropping any tilt;
  // one turn at a time, and only while the level is played.
  void Rotate(float y);
  // The end of a turn of `rotation` (the part that turned): the receiver
  // resumes, the move is spent and the arrows come back while moves remain.
  void OnRotationComplete(engine::Node* rotation);
  // Back to idle with nothing selected, from any state. A turn already
  // under way still ends, tells its receiver and costs its move.
  void ResetSelection();
  bool IsRotating() const { return currentState == STATE_ROTATING; }
  // The turning part of the selected entity; null when none or gone.
  engine::Node* GetTarget() const;

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  // The selected entity's light source or mirror behaviour, or null.
  RotationReceiver* rotationReceiver = nullptr;
  int32_t currentState = STATE_IDLE;
  int32_t sfxKeyRotate = SFX_KEY_INVALID;
  engine::Node* arrowLeft = nullptr;
  engine::Node* arrowRight = nullptr;

 protected:
  void onDestroy() override;

 private:
  GameSharedData* Shared() const;
  // This is a level that teaches turning and the lesson is not learnt yet.
  bool TutorialRestricts() const;
  bool IsTurningTutorialLevel() const;
  void ClearSelection();
  void SpendMove();
  engine::Node* FindArrow(std::string_view name, float degrees, engine::ListenerHandle& handle);

  int targetId_ = 0;
  // Bumped by every turn and every reset: a turn whose number is no longer
  // current was reset while it ran.
  uint64_t action_ = 0;
  std::weak_ptr<void> sharedLifetime_;
  engine::Liveness alive_;
  engine::ListenerHandle leftHandle_, rightHandle_;
};

}  // namespace tarsel
