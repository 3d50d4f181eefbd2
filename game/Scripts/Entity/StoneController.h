#pragma once

#include "engine/scene/Component.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

class MoveAgent;

// A stone's notes for the solver: whether a beam touched it in the current
// physics step. The entity builder gives stones no behaviour; the solver
// attaches this to the stones it plans with.
class StoneController : public engine::Component, public FrameListener {
 public:
  StoneController() = default;

  void onFixedUpdate() override { colliding = false; }
  void onCollisionStay(engine::Node* other) override;

  // Fields, in the order the rest of the game knows them.
  MoveAgent* moveAgent = nullptr;
  bool colliding = false;
};

}  // namespace tarsel
