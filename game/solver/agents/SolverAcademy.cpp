#include "game/solver/agents/SolverAcademy.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {

void SolverAcademy::onStart() {
  if (!initialized_) InitializeAcademy();
}

void SolverAcademy::InitializeAcademy() {
  initialized_ = true;
  VantorUtils::Log("Academy lifecycle Initialize");
  gameControllers.clear();
  for (engine::Node* root : scene().roots())
    for (GameController* c : root->getComponentsInChildren<GameController>(true))
      gameControllers.push_back(c);
  currentLevel = 0;
}

void SolverAcademy::AcademyReset() {
  engine::learning::Academy::AcademyReset();
  VantorUtils::Log("Academy lifecycle Reset");
  ++currentLevel;
}

void SolverAcademy::AcademyStep() {
  engine::learning::Academy::AcademyStep();
}

}  // namespace tarsel
