#pragma once

#include <nlohmann/json.hpp>

namespace tarsel {

class GameController;

// The headless player's account of a board: what a level designer or a test
// wants to know after a run, as JSON.
// `playedLevelIndex` is the profile index of the level the run started on;
// its stored result is reported.
nlohmann::ordered_json buildSimReport(const GameController& controller, double simSeconds,
                                      int playedLevelIndex = -1);

}  // namespace tarsel
