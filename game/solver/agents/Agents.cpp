// The four agents' small bodies side by side: they differ only in their
// tables of actions and end-of-level rewards.
#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/MirrorController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/PlantController.h"
#include "game/level/MapEntity.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/KorrinAgent.h"
#include "game/solver/agents/LensAgent.h"
#include "game/solver/agents/MirrorAgent.h"
#include "game/solver/agents/MoveAgent.h"

namespace tarsel {
namespace {

int actionOf(const std::vector<float>& vectorAction) {
  return vectorAction.empty() ? -1 : static_cast<int>(vectorAction[0]);
}

std::string actionText(const std::vector<float>& vectorAction) {
  return vectorAction.empty() ? std::string("none") : std::to_string(actionOf(vectorAction));
}

// Asked every physics step in which nothing animates.
void pace(Agent& agent, AgentController* controller, GameSharedData* shared, int& counter) {
  if (!controller || !shared || shared->IsAnyObjectAnimating()) return;
  if (controller->CheckRequest(counter)) agent.RequestDecision();
}

}  // namespace

// ---- LensAgent

void LensAgent::Place(EntityController& entity, AgentController& controller) {
  if (entity.entityInfo && entity.entityInfo->resource) resId = entity.entityInfo->resource->id;
  Setup(&entity, controller, AgentType::LENS);
  if (!sharedData) return;
  for (PlantController* plant : sharedData->plantControllers) {
    if (!plant || !plant->entityController || !plant->entityController->entityInfo) continue;
    for (const auto& r : plant->entityController->entityInfo->requirementList)
      if (r.id == resId && !target) target = plant;
  }
}

void LensAgent::onFixedUpdate() {
  pace(*this, agentController, sharedData, collectCounter);
}

void LensAgent::CollectObservations() {
  AddVectorObs(agentController->GetMapStatus());
  AddVectorObs(static_cast<float>(MovesLeft()));
}

void LensAgent::AgentAction(const std::vector<float>& vectorAction, const std::string&) {
  VantorUtils::Log("Cycle AgentAction " + actionText(vectorAction));
  if (!ActionAllowed("Cycle Cancel action")) return;
  if (CanAct()) Turn(actionOf(vectorAction));
}

void LensAgent::OnLevelSuccess() {
  VantorUtils::Log("Final Reward");
  AddSuccessReward();
  Done();
}

void LensAgent::OnLevelFailed() {
  VantorUtils::Log("Final Punish");
  AddReward(-1.0f);
  Done();
}

// ---- MirrorAgent

void MirrorAgent::Place(EntityController& entity, AgentController& controller) {
  Setup(&entity, controller, AgentType::MIRROR);
}

void MirrorAgent::onFixedUpdate() {
  pace(*this, agentController, sharedData, decisionCounter);
}

void MirrorAgent::CollectObservations() {
  AddVectorObs(agentController->GetMapStatus());
  AddVectorObs(static_cast<float>(MovesLeft()));
}

void MirrorAgent::AgentAction(const std::vector<float>& vectorAction, const std::string&) {
  if (!ActionAllowed("Cycle Cancel action")) return;
  if (CanAct()) Turn(actionOf(vectorAction));
}

void MirrorAgent::ResetMirror() {
  if (entityController && entityController->mirrorController)
    entityController->mirrorController->Reset();
}

void MirrorAgent::OnLevelSuccess() {
  VantorUtils::Log("Final Reward");
  AddSuccessReward();
  VantorUtils::Log("ST RW " + std::to_string(GetCumulativeReward()));
  Done();
  ResetMirror();
}

void MirrorAgent::OnLevelFailed() {
  VantorUtils::Log("Final Punish");
  SetReward(-1.0f);
  Done();
  ResetMirror();
}

// ---- MoveAgent

void MoveAgent::Place(EntityController& entity, AgentController& controller) {
  Setup(&entity, controller, AgentType::MOVE);
}

void MoveAgent::onFixedUpdate() {
  pace(*this, agentController, sharedData, decisionCounter);
}

void MoveAgent::CollectObservations() {
  AddVectorObs(agentController->GetMapStatus());
  AddVectorObs(static_cast<float>(MovesLeft()));
}

void MoveAgent::AgentAction(const std::vector<float>& vectorAction, const std::string&) {
  VantorUtils::Log("Cycle Move AgentAction " + actionText(vectorAction));
  if (!ActionAllowed("Cycle Move Cancel action")) return;
  if (CanAct()) Push(actionOf(vectorAction));
}

void MoveAgent::ReturnEntity() {
  if (!entityController || !entityController->node()) return;
  engine::Node* n = entityController->node();
  engine::Vec3 p = n->position();
  if (auto stone = agentController ? agentController->GetStoneXZ() : std::nullopt) {
    p.x = static_cast<float>(stone->first);
    p.z = static_cast<float>(stone->second);
  } else if (entityController->entityInfo) {
    p.x = static_cast<float>(entityController->entityInfo->x);
    p.z = static_cast<float>(entityController->entityInfo->z);
  }
  n->setPosition(p);
}

void MoveAgent::OnLevelSuccess() {
  AddSuccessReward();
  Done();
  ReturnEntity();
}

void MoveAgent::OnLevelFailed() {
  AddReward(-1.0f);
  Done();
  ReturnEntity();
}

// ---- KorrinAgent

void KorrinAgent::Place(AgentController& controller) {
  Setup(nullptr, controller, std::nullopt);
  if (node() && node()->parent())
    tPlatforms = VantorUtils::findChildByName(node()->parent(), "platforms");
}

void KorrinAgent::OnLevelSuccess() {
  VantorUtils::Log("Hit final success");
  AddReward(1.0f);
  if (shuffleCounter > 100) shuffleCounter = 0;
  Done();
}

void KorrinAgent::OnLevelFailed() {
  VantorUtils::Log("Hit final fail");
  AddReward(-1.0f);
  Done();
}

}  // namespace tarsel
