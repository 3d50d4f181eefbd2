#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class ChildProcess;
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The hint button: while it is held down, every light source and every
// water source shows on its board which resource it carries. Free, and as
// often as the player likes.
//
// A tap (released within TAP_SECONDS) also asks the exact solver, run as a
// program of its own beside the game, for the next move of an optimal
// solution from the board as it stands (the level and the moves played so
// far). When it answers, the entity is selected and the arrow of that move
// pulses; that spends one of the profile's hints. With none left the tap
// opens the market instead.
class GameUiHintController {
 public:
  static constexpr std::string_view BTN_HINT = "BtnHint";
  static constexpr float TAP_SECONDS = 0.4f;
  static constexpr float ARROW_PULSE_SCALE = 1.6f;
  static constexpr float DURATION_ARROW_PULSE = 0.3f;
  static constexpr int ARROW_PULSE_BEATS = 3;
  // The hinted arrow, while it shows: this much whiter (0..1), and glowing.
  static constexpr float ARROW_LIT_WHITEN = 0.45f;
  static constexpr float ARROW_LIT_EMISSION = 0.6f;
  // The solver program, beside the game's own.
  static constexpr std::string_view SOLVER_PROGRAM = "tarsel-solve";

  // Finds "BtnHint" under the bottom bar and listens to its presses.
  GameUiHintController(GameSharedData* sharedData, engine::Node* tGuiBottom);
  ~GameUiHintController();
  GameUiHintController(const GameUiHintController&) = delete;
  GameUiHintController& operator=(const GameUiHintController&) = delete;

  // Every frame, from the HUD: times a press and hears the solver's answer.
  void onUpdate(float deltaTime);
  // Asks for the next optimal move; with no hint left, opens the market.
  void RequestOptimalHint();
  bool IsHintPending() const;
  // The last optimal hint: its move ("x,z:cw"), or why there was none.
  std::string lastHintMove;
  std::string lastHintProblem;

  void OnTouchDown();
  void OnTouchUp();
  // Puddles and falls carry no board of their own and are skipped.
  void ToggleHintInfo(bool show);

  bool IsShowing() const { return showing_; }

  GameSharedData* sharedData = nullptr;
  engine::Node* imgHint = nullptr;
  // Scale of the held button and how much whiter it turns (0..1).
  static constexpr float PRESSED_SCALE = 0.88f;
  static constexpr float PRESSED_LIGHTEN = 0.35f;

 private:
  // The button sinks and lights up while held, so the press shows.
  void ShowPressed(bool pressed);
  void FinishOptimalHint();
  void ShowMove(const std::string& move);
  void PulseArrow();
  void LightArrow(engine::Node& arrow);
  void UnlightArrow();
  void KeepArrowLit();
  void ForgetLevelFile();

  bool showing_ = false;
  bool pressed_ = false;
  engine::Color releasedColor_ = engine::Color::white();
  // Held since the last touch down, and for how long (seconds): a short
  // press is a tap.
  bool held_ = false;
  float heldSeconds_ = 0;
  std::unique_ptr<engine::ChildProcess> solver_;
  std::string levelFile_;
  // Moves played when the question was asked: an answer to another board
  // is dropped.
  size_t askedAtMove_ = 0;
  std::string arrowToPulse_;
  // The lit arrow (0: none), where it stood, and its meshes' own look.
  struct LitMesh {
    int nodeId = 0;
    engine::Color color;
    float emission = 0;
  };
  int litArrowId_ = 0;
  engine::Scene* litScene_ = nullptr;
  engine::Vec3 litArrowAt_;
  std::vector<LitMesh> lit_;
};

}  // namespace tarsel
