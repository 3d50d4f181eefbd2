#pragma once

#include "game/collectibles/BaseLiquidController.h"

namespace tarsel {

// A filled cell: slides in from the edge it comes from while it grows, and
// sinks flat when it dries up, then goes back to its source's pool.
class WaterPuddleController : public BaseLiquidController {
 public:
  explicit WaterPuddleController(EntityController& entityController)
      : BaseLiquidController(entityController) {}

  void OnSpawnWithAnimation() override;
  void OnDespawnWithAnimation() override;
  void OnDespawnFinished() override;
};

}  // namespace tarsel
