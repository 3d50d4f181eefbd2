#pragma once

#include <nlohmann/json.hpp>

namespace tarsel {

class GameController;

// The headless player's account of a board: what a level designer or a test
// wants to know after a run, as JSON.
nlohmann::ordered_json buildSimReport(const GameController& controller, double simSeconds);

}  // namespace tarsel
