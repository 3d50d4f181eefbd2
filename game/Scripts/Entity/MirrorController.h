#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace tarsel {

class EntityController;

// A mirror. The beam that touches it works out the reflection itself; the
// mirror only gives each plate its own shimmer and can be reset to the
// level's heading. Lives on the entity's object.
class MirrorController : public engine::Component, public FrameListener, public RotationReceiver {
 public:
  static constexpr std::string_view GO_PARTICLE_CLOUD = "CloudStatic";
  static constexpr std::string_view GO_MIRROR_CYLINDER = "mirrorCylinder";
  static constexpr std::string_view SHADER_NOISE_AMOUNT = "NoiseAmount";
  static constexpr std::string_view SHADER_NOISE_SPEED = "NoiseSpeed";
  // Ranges of the shimmer, so no two mirrors look alike.
  static constexpr float NOISE_AMOUNT_MIN = 5.0f, NOISE_AMOUNT_MAX = 8.0f;
  static constexpr float NOISE_SPEED_MIN = 0.75f, NOISE_SPEED_MAX = 1.5f;

  explicit MirrorController(EntityController& entityController)
      : entityController(&entityController) {}

  // The turning part back to the record's heading.
  void Reset();
  // The cloud puff of a turn waits for the renderer's particle systems; the
  // beams notice the turn by themselves.
  void StartRotation() override {}
  void FinishRotation() override {}

  EntityController* entityController = nullptr;

 protected:
  void onAttach() override;
};

}  // namespace tarsel
