#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/time/Countdown.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameSharedData;

// The steps of a won level: the boards fade, the bonus moves fly into the
// empty star slots, and after the camera has moved out the fireworks go up
// with one star effect per star earned, half a second apart.
class GameLevelCompleteHelper : public FrameListener {
 public:
  // Cells a side of the board the success effects are authored for.
  static constexpr float VFX_BOARD_SIZE = 5.0f;
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_SPAWN_STAR = 1;
  static constexpr int32_t STATE_FINISHED = 2;

  // Takes "VfxLevelSuccess" and "VfxStars" from the play state's controller.
  explicit GameLevelCompleteHelper(GameSharedData* sharedData);

  // Construction and every reload: back to idle, last effects hidden.
  void Init();
  // The completion steps; `onComplete` once the bonus stars have landed.
  void OnLevelComplete(std::function<void()> onComplete);
  // After the success camera move: fireworks, then the stars earned.
  void LaunchFireworks();
  void onFixedUpdate() override;

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  engine::Node* tVfxLevelSuccess = nullptr;
  engine::Node* tVfxStars = nullptr;
  engine::Node* tSuccessFireworksVfxParent = nullptr;
  engine::Node* tSuccessStarVfxParent = nullptr;
  int32_t currentStarIndex = 0;
  int32_t collectedStarCount = 0;
  int32_t currentState = STATE_IDLE;
  engine::Countdown currentStateTimeLeft;

 private:
  GameSharedData* Shared() const;
  std::weak_ptr<void> sharedLifetime_;
};

}  // namespace tarsel
