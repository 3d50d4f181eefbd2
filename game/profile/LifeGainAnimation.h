#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "game/Scripts/GameController/FrameListener.h"
#include "game/profile/LifeGainSequence.h"

#include "engine/core/Liveness.h"

namespace engine {
class Node;
}

namespace tarsel {

class SfxHelper;

// The celebration after lives are bought: five hearts burst out in front of
// the camera, spread for 2 s and fly one after another into the life icon
// of the top bar, which pops as each one lands. The timing is
// LifeGainSequence's; this class moves the hearts and plays the sounds.
class LifeGainAnimation : public FrameListener {
 public:
  static constexpr std::string_view GO_LIFE_GAIN_ANIM = "LifeGainAnim";
  static constexpr std::string_view GO_HEART_POOF_PARTICLES = "HeartPoof";
  static constexpr std::string_view GO_LIFE_ICON_TARGET = "LifeGainTarget";
  // The five hearts carry the suffixes 0 to 4.
  static constexpr std::string_view GO_LIFE_ICON = "IconLife";

  // `camera` holds "LifeGainAnim" with its parts; `lifeIconTransform` is the
  // top bar's life icon. `isGameScene` picks how the icon's screen point
  // becomes a world point (overlay canvas in the level, camera canvas in
  // the menu).
  LifeGainAnimation(engine::Node* camera, SfxHelper* sfxHelper, engine::Node* lifeIconTransform,
                    bool isGameScene);

  void StartLifeGainAnimation();
  void onFixedUpdate() override;

  // Called when each heart lands (its index), after the icon's pop started.
  void SetOnHeartArrived(std::function<void(int)> callback) {
    onHeartArrived_ = std::move(callback);
  }

  int CurrentState() const { return sequence_.CurrentState(); }
  int HeartsArrived() const { return heartsArrived_; }

  SfxHelper* sfxHelper = nullptr;
  engine::Node* camera = nullptr;
  bool isGameScene = true;
  engine::Node* rectLifeIcon = nullptr;
  engine::Node* tLifeGainAnim = nullptr;
  engine::Node* heartPoofParticles = nullptr;
  engine::Node* lifeIconTarget = nullptr;
  std::array<engine::Node*, LifeGainSequence::ICON_COUNT> lifeIcons{};

 private:
  void Spawn();
  void Launch(int index);
  void OnArrived(int index);

  LifeGainSequence sequence_;
  int heartsArrived_ = 0;
  std::function<void(int)> onHeartArrived_;
  engine::Liveness alive_;
};

}  // namespace tarsel
