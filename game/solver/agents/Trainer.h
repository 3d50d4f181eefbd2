#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/learning/Brain.h"
#include "game/solver/agents/AgentType.h"

namespace tarsel {

// One training run over a level set, headless and repeatable: the same
// options give the same brains, byte for byte.
struct TrainingOptions {
  // "ai": the training set; "ai-test": the held-out set.
  std::string levelSet = "ai";
  // Training episodes per level of the set.
  int episodes = 300;
  uint64_t seed = 1;
  // Attempts per level and player when the result is measured; 0 measures nothing.
  int evaluationEpisodes = 40;
  // Game seconds after which an attempt that has not ended counts as lost
  // (an agent may wait for ever: waiting costs no move).
  double episodeSeconds = 30;
  // Ask the exact solver for each level's fewest moves.
  bool solve = true;
  engine::learning::LearnerSettings learner;
};

// How one level went, measured after training on its layout as written.
struct LevelResult {
  std::string path;
  std::string levelName;
  int attempts = 0;
  double trainedWinRate = 0;
  double randomWinRate = 0;
  // Mean moves of the won attempts; nullopt without a win.
  std::optional<double> trainedMoves, randomMoves;
  // The exact solver's fewest moves; nullopt when unsolvable or not asked.
  std::optional<int> optimum;
};

struct TrainingResult {
  std::string error;  // empty on success
  // The stored form of every brain, by type.
  std::map<AgentType, std::string> brains;
  int episodesPlayed = 0;
  // Measured after training: the training set's levels and the held-out set's.
  std::vector<LevelResult> training, test;
  double seconds = 0;
};

// The resource paths and texts of a level set ("ai" or "ai-test"), in index
// order from 0 until the first missing index.
std::vector<std::pair<std::string, std::string>> LoadLevelSet(const std::string& levelSet,
                                                              std::string& error);

// Trains the brains on the levels of the set, taking them in turn a block of
// episodes at a time so no level is forgotten for the next; a level's
// curriculum stage follows its share of episodes played (a quarter each for
// stages 0 to 3). Then measures the trained policies (sampled) and random
// play on the training set and the held-out set.
TrainingResult Train(const TrainingOptions& options);

// The brain of each type, trained or stored, as the agent controller loads it.
std::string BrainName(AgentType type);

}  // namespace tarsel
