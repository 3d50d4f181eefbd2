/*
 * Feeds a ground's colours and blend position to its material, each value only when it differs
 * from the one last sent. onStart finds the material; onUpdate does nothing without it and
 * compares against the stored copies.
 */
#include "game/Scripts/GameController/LevelGroundController.h"

#include "engine/render/MaterialParameters.h"
#include "engine/scene/Node.h"

namespace tarsel {
namespace {

bool isZero(engine::Color c) {
  return c == engine::Color{0, 0, 0, 0};
}

// Sends `value` under `name` when it differs from what was sent last.
void sendIfChanged(engine::MaterialParameters& material, const char* name, engine::Color value,
                   std::optional<engine::Color>& last) {
  if (last && *last == value) return;
  material.SetColor(name, value);
  last = value;
}

}  // namespace

void LevelGroundController::onStart() {
  material = engine::MaterialParameters::Of(*node());
}

void LevelGroundController::onUpdate() {
  if (!material) return;
  if (isZero(top) || isZero(bot) || isZero(mid)) return;
  sendIfChanged(*material, "_ColorTop", top, _top);
  sendIfChanged(*material, "_ColorBot", bot, _bot);
  sendIfChanged(*material, "_ColorMid", mid, _mid);
  // Empty before the first send, so even the default 0.5 reaches the material once.
  if (!_middle || *_middle != middle) {
    material->SetFloat("_Middle", middle);
    _middle = middle;
  }
}

}  // namespace tarsel
