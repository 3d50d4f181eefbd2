#include "game/solver/agents/Agent.h"

#include <algorithm>

#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/SolverAcademy.h"
#include "game/solver/agents/SolverConstants.h"

namespace tarsel {

void Agent::Setup(EntityController* entity, AgentController& controller,
                  std::optional<AgentType> type) {
  entityController = entity;
  agentController = &controller;
  sharedData = controller.sharedData;
  gameController = controller.gameController;
  solverAcademy = controller.solverAcademy;
  if (sharedData) {
    sharedLifetime_ = sharedData->lifetime();
    sharedData->agentList.push_back(this);
  }
  SetAgentParameters(controller.GetAgentParameters());
  if (type) GiveBrain(controller.GetBrain(*type));
  JoinAcademy(solverAcademy);
}

void Agent::onDestroy() {
  if (sharedData && !sharedLifetime_.expired()) {
    auto& list = sharedData->agentList;
    list.erase(std::remove(list.begin(), list.end(), static_cast<tarsel::Agent*>(this)),
               list.end());
  }
  JoinAcademy(nullptr);
}

int Agent::MovesLeft() const {
  return sharedData ? sharedData->GetTotalMovesLeft() : 0;
}

void Agent::AddSuccessReward() {
  AddReward(static_cast<float>(MovesLeft()) * SolverConstants::UNUSED_MOVE_REWARD_MULTIPLIER);
  AddReward(1.0f);
}

bool Agent::ActionAllowed(std::string_view cancelLog) const {
  if (sharedData && sharedData->IsAnyObjectAnimating()) {
    VantorUtils::Log(cancelLog);
    return false;
  }
  return sharedData != nullptr;
}

bool Agent::CanAct() const {
  return sharedData && sharedData->IsCurrentStatePlaying() && entityController &&
         entityController->IsSelectionAvailable();
}

void Agent::Turn(int action) {
  entityController->ShowRotations();
  RotationController* rotation = sharedData->rotationController;
  switch (action) {
    case 0:
      VantorUtils::Log("Turn Left");
      if (rotation) rotation->TurnLeft();
      break;
    case 1:
      VantorUtils::Log("Turn Right");
      if (rotation) rotation->TurnRight();
      break;
    default:
      VantorUtils::Log("Turn nothing");
      break;
  }
  AddReward(SolverConstants::ACTION_PENALTY);
}

void Agent::Push(int action) {
  entityController->ShowDirections();
  DirectionController* direction = sharedData->directionController;
  switch (action) {
    case 0:
      VantorUtils::Log("Move Forward");
      if (direction) direction->MoveForward();
      break;
    case 1:
      VantorUtils::Log("Move Left");
      if (direction) direction->MoveLeft();
      break;
    case 2:
      VantorUtils::Log("Move Backward");
      if (direction) direction->MoveBackward();
      break;
    case 3:
      VantorUtils::Log("Move Right");
      if (direction) direction->MoveRight();
      break;
    default:
      VantorUtils::Log("Move Stay");
      break;
  }
  AddReward(SolverConstants::ACTION_PENALTY);
}

}  // namespace tarsel
