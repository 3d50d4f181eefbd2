#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;

// The hint button: while it is held down, every light source and every
// water source shows on its board which resource it carries. Free, and as
// often as the player likes.
class GameUiHintController {
 public:
  static constexpr std::string_view BTN_HINT = "BtnHint";

  // Finds "BtnHint" under the bottom bar and listens to its presses.
  GameUiHintController(GameSharedData* sharedData, engine::Node* tGuiBottom);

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

  bool showing_ = false;
  bool pressed_ = false;
  engine::Color releasedColor_ = engine::Color::white();
};

}  // namespace tarsel
