#pragma once

#include <string_view>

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

 private:
  bool showing_ = false;
};

}  // namespace tarsel
