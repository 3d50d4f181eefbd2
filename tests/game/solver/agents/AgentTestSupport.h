#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/solver/HeadlessLevel.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/SolverAcademy.h"

namespace tarsel::testing {

inline std::string ReadAgentFixture(const std::string& name) {
  std::ifstream in(std::string(TARSEL_FIXTURE_DIR) + "/levels/agents/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A level played headless with the solver's academy and agent controller
// added the way a solver build adds them; the agents are placed only by
// StartEpisode.
struct AgentBoard {
  std::unique_ptr<HeadlessLevel> level;
  SolverAcademy* academy = nullptr;
  AgentController* controller = nullptr;

  explicit AgentBoard(const std::string& text, uint64_t seed = 1) {
    std::string error;
    level = HeadlessLevel::Open({0, text, "fixture"}, seed, error);
    if (!level) {
      ADD_FAILURE() << error;
      return;
    }
    engine::Node* academyNode =
        level->host().scene().createNode(std::string(AgentController::GO_ACADEMY));
    academy = academyNode->addComponent<SolverAcademy>();
    academy->InitializeAcademy();
    controller = level->controller().node()->addComponent<AgentController>();
    controller->Initialize();
  }
  ~AgentBoard() {
    // The controller gives back the level text provider before the level goes.
    if (controller) controller->node()->removeComponent(controller);
  }

  GameSharedData& shared() { return level->shared(); }
  engine::HeadlessHost& host() { return level->host(); }
};

}  // namespace tarsel::testing
