#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipCache.h"

namespace engine {

class AudioListener;
class AudioSource;
class Clock;

// The scene's sound service: owns the backend and the clip cache, keeps time
// by the clock's unscaled time (sound is not slowed by the time scale) and
// once per frame starts due delayed players, follows the listener and moving
// players and applies gains. Register it with scene.setService<AudioSystem>()
// before sound players attach, and remove it (setService(nullptr)) before it
// is destroyed if the scene lives on.
class AudioSystem {
 public:
  AudioSystem(std::unique_ptr<AudioBackend> backend, ClipCache clips, const Clock& clock);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend& backend() { return *backend_; }
  ClipCache& clips() { return clips_; }
  // Seconds of unscaled game time.
  double now() const;

  // The overall output level, 0..1: multiplies every player's gain.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  // nullptr when no listener is enabled.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
  size_t sourceCount() const { return sources_.size(); }

  // Once per frame, after the frame's work (so a sound started this frame
  // already has its gain and place).
  void update();

 private:
  friend class AudioSource;
  friend class AudioListener;

  void add(AudioSource* source);
  void remove(AudioSource* source);
  void addListener(AudioListener* listener);
  void removeListener(AudioListener* listener);
  // Hands the backend the current time.
  void sync();
  // Gain and listener-relative position of one player, pushed to the backend.
  void refresh(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  ClipCache clips_;
  const Clock& clock_;
  float master_ = 1;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
