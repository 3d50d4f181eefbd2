#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vec3.h"
#include "game/level/MapEntityResource.h"
#include "game/light/MaterialParameters.h"

namespace engine {
class Node;
}

namespace tarsel {

class BaseLiquidController;

// The flow power of one liquid cell and the wave direction it shows: rebuilt
// every physics step from the contacts with the neighbouring cells.
class LiquidFlowHelper {
 public:
  static constexpr std::string_view SHADER_PARAM_WAVE_DIRECTION_X = "Vector1_17F67AFD";
  static constexpr std::string_view SHADER_PARAM_WAVE_DIRECTION_Z = "Vector1_ECC359FA";
  static constexpr float LIQUID_FLOW_MAX_SPEED = 1.0f;
  static constexpr float WAVE_SPEED = 0.2f;
  // Wave values closer than this to the last ones sent are not sent again.
  static constexpr float WAVE_SEND_THRESHOLD = 0.01f;

  LiquidFlowHelper(engine::Node* transform, BaseLiquidController* liquidController);

  // One settled neighbour seen this step: remembers the strongest feeder and
  // turns the flow from the stronger cell towards the weaker one.
  void OnContactWithOtherLiquid(BaseLiquidController* otherLiquidController);
  // Power becomes one less than the strongest settled feeder (0 without one).
  void PerformLiquidConnectionCheck();
  // Sends the wave direction to the material when it changed.
  void OnLateUpdate();

  // Fields, in the order the rest of the game knows them.
  engine::Node* transform = nullptr;
  engine::Vec3 selfDirection;
  engine::Vec3 waveDirection;
  engine::Vec3 tempOtherPosition;
  engine::Vec3 tempDirection;
  int32_t selfPower = 0;
  MaterialParameters* liquidMaterial = nullptr;
  BaseLiquidController* liquidController = nullptr;
  std::optional<MapEntityResource> tempStrongestLiquidConnectionResourceInfo;
  int32_t strongestLiquidConnection = 0;
  int32_t tempOtherPower = 0;
  float currentDirectionX = 0;
  float currentDirectionZ = 0;
};

}  // namespace tarsel
