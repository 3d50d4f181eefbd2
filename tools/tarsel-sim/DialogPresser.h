#pragma once

#include <optional>
#include <string>

namespace engine {
class HeadlessHost;
}

namespace tarsel {

class GameController;

// Presses interface buttons by name the way a player does: waits until the
// button is on screen and takes taps (a success dialog first finishes its
// count-up), taps its centre, then waits for what the press leads to.
class DialogPresser {
 public:
  DialogPresser(engine::HeadlessHost& host, GameController& controller)
      : host_(host), controller_(controller) {}

  // The reason the press could not be made, or nullopt when it was.
  std::optional<std::string> press(const std::string& buttonName, double maxSeconds);

 private:
  // Real seconds a hint may take before the press counts as failed.
  static constexpr int kHintWaitSeconds = 600;
  std::optional<std::string> pressHint(double maxSeconds);

  engine::HeadlessHost& host_;
  GameController& controller_;
};

// The scene object name of the HUD's dialog on top; "" when none is open.
std::string openDialogName(const GameController& controller);

}  // namespace tarsel
