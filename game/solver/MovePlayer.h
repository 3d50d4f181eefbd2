#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class HeadlessHost;
class Node;
}  // namespace engine

namespace tarsel {

class EntityController;
class GameController;
class GameSharedData;

// One move as level designers write it: "x,z:cw", "x,z:ccw" (turn the entity
// on cell x,z by +45 or -45 degrees) or "x,z:+x", "-x", "+z", "-z" (push it
// one cell).
struct SimMove {
  int x = 0, z = 0;
  std::string action;  // "cw", "ccw", "+x", "-x", "+z", "-z", or "tap" (no move)
  std::string text;    // as written
};

// Parses a space-separated list; nullopt and `error` on the first bad move.
std::optional<std::vector<SimMove>> parseMoves(const std::string& text, std::string& error);

// Plays moves through the same selection and arrow taps a player makes,
// waiting until nothing animates after each one.
class MovePlayer {
 public:
  MovePlayer(engine::HeadlessHost& host, GameController& controller)
      : host_(host), controller_(controller) {}

  // Waits until the board has been still for a moment (at most `maxSeconds`);
  // false if it never is.
  bool waitUntilStill(double maxSeconds = 30);
  // Plays one move; the reason the game refused it, or nullopt when played.
  std::optional<std::string> play(const SimMove& move);

  // The two halves of play(), for the solver, which tries every arrow of one
  // selection: the tap on the entity (and the frame that shows its arrows),
  // then the tap on the arrow and the wait until the board is still.
  std::optional<std::string> select(const SimMove& move);
  std::optional<std::string> tapArrow(const std::string& action);
  // Whether the arrow for `action` is on screen now.
  bool offers(const std::string& action) const;

  // The entity a player means by the cell: one that can do the move if there
  // is one, else the first standing there; null for an empty cell.
  static EntityController* EntityOn(GameSharedData& shared, int x, int z, bool turn);
  // The arrow a player taps for `action`, shown or not; null without controls.
  static engine::Node* ArrowFor(const GameSharedData& shared, const std::string& action);

 private:
  engine::HeadlessHost& host_;
  GameController& controller_;
};

}  // namespace tarsel
