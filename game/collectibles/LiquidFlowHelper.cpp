/*
 * Derives one liquid cell's power and wave direction from its neighbours. Contacts of a step
 * gather the strongest feeder, the connection check then settles the power from it and empties the
 * gathered values, and the late update sends the waves to the material. Contacts therefore have to
 * be reported before the check of the same step.
 */
#include "game/collectibles/LiquidFlowHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

LiquidFlowHelper::LiquidFlowHelper(engine::Node* pTransform, BaseLiquidController* controller)
    : transform(pTransform), liquidController(controller) {}

void LiquidFlowHelper::OnContactWithOtherLiquid(BaseLiquidController* other) {
  if (!other || !transform || other->currentState != BaseLiquidController::STATE_IDLE) return;
  tempOtherPower = other->liquidFlowHelper ? other->liquidFlowHelper->selfPower : 0;
  // Falls never feed; equal powers keep the neighbour found first.
  if (other->shouldExpand && tempOtherPower > strongestLiquidConnection) {
    strongestLiquidConnection = tempOtherPower;
    tempStrongestLiquidConnectionResourceInfo = other->resourceInfo;
  }
  bool turn = false;
  if (tempOtherPower > selfPower) {
    if (!other->shouldExpand) return;
    // A larger gap is closed at once: power 1 beside a feeder of 4 becomes 3 and takes its kind. A
    // gap of one is already settled.
    if (tempOtherPower > selfPower + 1) {
      selfPower = tempOtherPower - 1;
      liquidController->SetResourceInfo(other->resourceInfo);
    }
    tempOtherPosition = other->transform ? other->transform->position() : transform->position();
    tempDirection = tempOtherPosition - transform->position();
    turn = true;
  } else if (tempOtherPower < selfPower) {
    tempOtherPosition = other->transform ? other->transform->position() : transform->position();
    tempDirection = transform->position() - tempOtherPosition;
    turn = true;
  }
  // Subtracting points the flow downhill: a stronger neighbour at +x gives direction (1, 0, 0), so
  // selfDirection.x falls by 1. Height is dropped first, and a neighbour straight above or below
  // then has no length to normalize.
  if (turn) {
    tempDirection.y = 0;
    if (tempDirection.length() > 1e-6f)
      selfDirection = selfDirection - tempDirection.normalized() * LIQUID_FLOW_MAX_SPEED;
  }
  selfDirection.x = std::clamp(selfDirection.x, -1.0f, 1.0f);
  selfDirection.z = std::clamp(selfDirection.z, -1.0f, 1.0f);
  waveDirection = {selfDirection.x * WAVE_SPEED, selfDirection.y, selfDirection.z * WAVE_SPEED};
}

// Cells cut off from a source starve each other: with powers 3 and 2, the first drops to 1, the
// second then to 0, and the first follows to 0.
void LiquidFlowHelper::PerformLiquidConnectionCheck() {
  const int32_t strongest = strongestLiquidConnection;
  if (strongest == 0) {
    selfPower = 0;
  } else if (selfPower + 1 >= strongest) {
    selfPower = strongest - 1;
    if (tempStrongestLiquidConnectionResourceInfo)
      liquidController->SetResourceInfo(*tempStrongestLiquidConnectionResourceInfo);
  }
  strongestLiquidConnection = 0;
  tempStrongestLiquidConnectionResourceInfo.reset();
}

void LiquidFlowHelper::OnLateUpdate() {
  if (!liquidMaterial) return;
  // The shader scrolls against the value it gets, hence the sign.
  if (std::fabs(currentDirectionX - waveDirection.x) >= WAVE_SEND_THRESHOLD) {
    // The comparison is with the last value sent, so slow drift still gets through once it adds up
    // to the threshold.
    currentDirectionX = waveDirection.x;
    liquidMaterial->SetFloat(SHADER_PARAM_WAVE_DIRECTION_X, -waveDirection.x);
  }
  if (std::fabs(currentDirectionZ - waveDirection.z) >= WAVE_SEND_THRESHOLD) {
    currentDirectionZ = waveDirection.z;
    liquidMaterial->SetFloat(SHADER_PARAM_WAVE_DIRECTION_Z, -waveDirection.z);
  }
}

}  // namespace tarsel
