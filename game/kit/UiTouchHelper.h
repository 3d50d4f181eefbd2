#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/scene/Behaviour.h"
#include "game/kit/UiTouchEvent.h"

namespace engine {
class AudioSource;
}

namespace tarsel {

class UiAnimationPlayer;

// Gives a kit widget an integer id, a press and release animation and sound,
// and reports its pointer down, up, enter and exit to one listener as a
// UiTouchEvent. Without an id set in code the id comes from the widget's
// object name (UiTouchItems), or -1.
class UiTouchHelper : public engine::Behaviour {
 public:
  // Scene settings, fixed when the widget comes to life.
  struct Settings {
    bool useClickAudio = true;
    bool useDefaultAnimationTransition = true;
    bool useIdleAnimation = false;
  };
  static constexpr const char* FLAG_IDLE_ANIMATION = "UseIdleAnim";

  UiTouchHelper() = default;
  explicit UiTouchHelper(Settings settings) : settings_(settings) {}

  const Settings& settings() const { return settings_; }

  void setId(int id);
  // The same as setListener(listener, {UP}).
  void setListener(UiTouchEventListener* listener);
  // Registers a pointer handler on the widget for each action in `events`
  // (UiTouchEvent::DOWN, UP, ENTER, EXIT), plus those the press sound and
  // animation need. An empty list changes nothing; calling again adds more.
  void setListener(UiTouchEventListener* listener, const std::vector<int>& events);
  void setIdleAnimationActive(bool isActive);
  // Reports an UP as if the widget had been released.
  void performUpEvent();
  void onButtonEvent(UiTouchEvent& touchEvent);

  // Fields, in the order the rest of the game knows them.
  std::optional<UiTouchEvent> uiInfo;
  int id = -1;
  UiTouchEventListener* listener = nullptr;
  engine::AudioSource* audioSourceDown = nullptr;
  engine::AudioSource* audioSourceUp = nullptr;
  UiAnimationPlayer* animator = nullptr;
  bool hasDownEventListener = false;
  bool hasUpEventListener = false;
  bool hasCustomId = false;
  bool useIdleAnimation = false;
  // The clip of the last press or release sound started ("" for none yet).
  std::string lastSoundClip;

 protected:
  void onEnable() override;
  void onStart() override;

 private:
  void awake();
  void addHandler(int action);
  void playSound(engine::AudioSource* source);

  Settings settings_;
  bool awake_ = false;
  bool hasDownHandler_ = false;
  bool hasUpHandler_ = false;
  // Lets the relay's handlers tell that this helper is gone.
  engine::Liveness alive_;
};

}  // namespace tarsel
