#include "engine/learning/Agent.h"

#include <algorithm>

#include "engine/learning/Academy.h"
#include "engine/learning/Brain.h"

namespace engine::learning {

Agent::~Agent() {
  if (brain_ && !done_) brain_->Forget(id_);
  JoinAcademy(nullptr);
}

void Agent::JoinAcademy(Academy* academy) {
  if (academy_ == academy) return;
  if (academy_) academy_->Remove(this);
  academy_ = academy;
  if (academy_) id_ = academy_->Add(this);
}

void Agent::AddVectorObs(const std::vector<float>& values) {
  observations_.insert(observations_.end(), values.begin(), values.end());
}

void Agent::AddReward(float reward) {
  stepReward_ += reward;
  cumulativeReward_ += reward;
}

void Agent::SetReward(float reward) {
  cumulativeReward_ += reward - stepReward_;
  stepReward_ = reward;
}

void Agent::Done() {
  if (done_) return;
  done_ = true;
  decisionRequested_ = false;
  if (brain_) brain_->EndEpisode(id_, stepReward_);
  stepReward_ = 0;
}

void Agent::Decide() {
  decisionRequested_ = false;
  if (done_) {
    if (!parameters_.resetOnDone) return;
    done_ = false;
    cumulativeReward_ = 0;
    AgentReset();
  }
  if (!brain_) return;
  observations_.clear();
  CollectObservations();
  const int action = brain_->Decide(id_, observations_, stepReward_);
  stepReward_ = 0;
  AgentAction({static_cast<float>(action)}, "");
}

Academy::~Academy() {
  for (Agent* a : std::vector<Agent*>(agents_))
    a->JoinAcademy(nullptr);
}

int Academy::Add(Agent* agent) {
  agents_.push_back(agent);
  return nextId_++;
}

void Academy::Remove(Agent* agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void Academy::EnvironmentStep() {
  // An action may remove agents (or add them): walk a copy, skipping any
  // that left meanwhile.
  const std::vector<Agent*> snapshot = agents_;
  for (Agent* a : snapshot) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) continue;
    if (a->IsDecisionRequested()) a->Decide();
  }
  AcademyStep();
}

}  // namespace engine::learning
