#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

// A sound player on a node: one clip by resource path, a volume, looping and
// optional 3D placement with linear fall-off. It needs the scene's
// AudioSystem service (looked up when attached, or at the first call after the
// service appears); without one, or without a loadable clip, it plays nothing.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::string& clipPath() const { return clipPath_; }
  // Stops what was playing and loads the new clip (a missing one is warned
  // about once and leaves the player silent).
  void setClip(std::string path);
  bool hasClip() const { return clip_ != nullptr; }
  // Seconds; 0 without a clip.
  double clipLength() const;

  float volume() const { return volume_; }
  // Clamped to 0..1 (NaN gives 0); a sounding player takes it at once.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Plays whenever the player becomes active and enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Spatial players fade linearly from full volume at minDistance to silence
  // at maxDistance from the listener; others ignore where they are.
  bool spatial() const { return spatial_; }
  void setSpatial(bool spatial);
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  // Negative values give 0; maxDistance below minDistance is raised to it.
  void setDistances(float minDistance, float maxDistance);
  void setMinDistance(float d) { setDistances(d, maxDistance_); }
  void setMaxDistance(float d) { setDistances(minDistance_, d); }
  // 1 up to minDistance, 0 from maxDistance, linear between (units).
  static float linearFalloff(float distance, float minDistance, float maxDistance);

  // From the start (a playing or paused clip restarts).
  void play();
  // From the start after `seconds` of unscaled time, counted from now; the
  // frame that passes the moment starts the clip that far in, so late frames
  // never shift the sound.
  void playDelayed(float seconds);
  // Holds the clip (or what is left of a pending delay) where it is.
  void pause();
  // Continues after pause(); nothing otherwise.
  void unPause();
  // Silences and rewinds; a pending delay is dropped.
  void stop();
  // True from play()/playDelayed() until the clip ends, stop() or pause().
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused || state_ == State::PausedWaiting; }
  // Seconds into the clip.
  double time() const;
  void setTime(double seconds);

  // Last gain handed to the backend: volume × fall-off × master volume.
  float effectiveGain() const { return gain_; }
  AudioBackend::VoiceId voice() const { return voice_; }

 protected:
  void onAttach() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Waiting, Playing, Paused, PausedWaiting };

  // The scene's audio service, found on first need; nullptr when there is none.
  AudioSystem* system();
  void bindClip();
  void releaseVoice();
  // Called by the system: a delayed start is due at `dueTime`.
  void startAt(double offset);
  // Called by the system when it goes away first.
  void forgetSystem();

  std::string clipPath_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool spatial_ = false;
  float minDistance_ = 1;
  float maxDistance_ = 500;

  AudioSystem* system_ = nullptr;
  bool systemGone_ = false;
  std::shared_ptr<const AudioClip> clip_;
  AudioBackend::VoiceId voice_ = 0;
  State state_ = State::Stopped;
  double due_ = 0;        // unscaled time a delayed start is due (Waiting)
  double delayLeft_ = 0;  // seconds of delay left (PausedWaiting)
  float gain_ = 0;
};

}  // namespace engine
