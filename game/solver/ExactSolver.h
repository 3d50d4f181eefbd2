#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/solver/HeadlessLevel.h"
#include "game/solver/MovePlayer.h"

namespace tarsel {

struct SolverOptions {
  // The most moves a solution may take; -1 for every move the level gives
  // (its moves and bonus moves). More than the level gives cannot be played.
  int maxMoves = -1;
  // Also find the fewest moves that win with three stars, searching on past
  // the optimum when needed (that can take far longer). Without it a
  // three-star win is still reported when the optimum's moves hold one.
  bool threeStars = false;
  // Moves played before the search starts: it solves the board they leave.
  std::vector<SimMove> start;
  uint64_t seed = 1;
  // Boards the search may keep; beyond that it gives up (`exhausted`).
  int64_t maxStates = 4'000'000;
  // Processes settling boards at once. The answer does not depend on it.
  int jobs = 1;
};

struct SolverResult {
  // Empty when the search ran; else why it could not (a bad level, a start
  // move the game refused, a board that played differently on replay).
  std::string error;
  // Moves the level gave at the start of the search (moves plus bonus moves)
  // and the depth the search was allowed.
  int movesAvailable = 0;
  int maxMoves = 0;
  // Fewest moves that win, with one such solution in the headless player's
  // notation; empty when no win exists within maxMoves.
  std::optional<int> optimum;
  std::vector<std::string> moves;
  // The same for a win with three stars.
  std::optional<int> threeStars;
  std::vector<std::string> threeStarMoves;
  // Distinct boards at rest found, and boards settled (moves simulated,
  // replays of known moves included).
  int64_t states = 0;
  int64_t boardsSettled = 0;
  // The state limit was reached before the search could prove its answer.
  bool exhausted = false;
  double seconds = 0;
};

// Breadth-first search over boards at rest, played by the game itself.
//
// Every move is the headless player's: a tap on the entity, a tap on one of
// the arrows the controls then offer, and the wait until nothing animates.
// Boards are told apart by BoardKey; the first time a board is reached is
// with the fewest moves, so a board seen before is never searched again
// (it had at least as many moves left then).
//
// Saving and restoring a board is done by the operating system: the process
// that holds a settled board forks, and the child plays on from an exact copy
// of everything (scene, physics, tweens, random generator, profile cache)
// while the parent keeps the original. A board found in one layer is
// reached again in the next by replaying, from the root, only the moves of
// the search tree that lead to it, each from a fork of its parent's board,
// and its key is checked against the one found first. Bookkeeping lives in
// shared memory that every process sees; results are written into fixed
// slots and merged in one order, so the answer is the same for any `jobs`.
//
// The search runs in a child process of its own, so the caller's profile and
// scene are untouched. POSIX only.
SolverResult Solve(const LevelSource& level, const SolverOptions& options);

}  // namespace tarsel
