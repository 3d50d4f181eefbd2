#pragma once

#include "game/collectibles/BaseLiquidController.h"

namespace tarsel {

// Water pouring over a wall: a thin sheet down the board's side. It takes
// its power from the puddle behind it but never spreads nor feeds.
class WaterFallController : public BaseLiquidController {
 public:
  explicit WaterFallController(EntityController& entityController)
      : BaseLiquidController(entityController) {}

  void Initialize() override;
  void OnSpawnWithAnimation() override;
  void OnDespawnWithAnimation() override;
  void OnDespawnFinished() override;
};

}  // namespace tarsel
