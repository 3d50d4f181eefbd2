/*
 * Drives one backend voice through the states in state_. The first successful system() call
 * registers the player and binds its clip, and the playback calls then change voice and state
 * together. They sync the backend's clock first, because a clip's progress may depend on it. A
 * delayed start only notes its due time; AudioSystem::update() later calls startAt(). A clip can
 * run out before state_ hears of it, so isPlaying() and pause() ask the backend as well.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSource::~AudioSource() {
  if (system_) {
    releaseVoice();
    system_->remove(this);
  }
}

AudioSystem* AudioSource::system() {
  // systemGone_ keeps a player whose service went away, or which was destroyed, from registering
  // again.
  if (!system_ && !systemGone_ && node()) {
    system_ = scene().service<AudioSystem>();
    if (system_) {
      system_->add(this);
      bindClip();
    }
  }
  return system_;
}

void AudioSource::bindClip() {
  if (!system_ || clipPath_.empty()) return;
  clip_ = system_->clips().load(clipPath_);
  if (!clip_) return;
  voice_ = system_->backend().createVoice(clip_);
  if (!voice_) return;
  // A new voice knows none of the player's settings, so looping, gain and position are all pushed
  // here.
  system_->backend().setLooping(voice_, loop_);
  system_->refresh(*this);
}

void AudioSource::releaseVoice() {
  if (voice_ && system_) system_->backend().destroyVoice(voice_);
  // Zeroing the id makes a second release harmless.
  voice_ = 0;
}

void AudioSource::forgetSystem() {
  // Must come before system_ is cleared, since releaseVoice() reaches the backend through it.
  releaseVoice();
  system_ = nullptr;
  systemGone_ = true;
  state_ = State::Stopped;
}

void AudioSource::setClip(std::string path) {
  stop();
  releaseVoice();
  clip_ = nullptr;
  clipPath_ = std::move(path);
  if (system()) bindClip();
}

double AudioSource::clipLength() const {
  return clip_ ? clip_->duration() : 0.0;
}

void AudioSource::setVolume(float volume) {
  // std::clamp would let NaN through, so it is caught first.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (system_) system_->refresh(*this);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (voice_ && system_) system_->backend().setLooping(voice_, loop);
}

void AudioSource::setSpatial(bool spatial) {
  spatial_ = spatial;
  if (system_) system_->refresh(*this);
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
  // Both tests are false for NaN, which therefore falls back to the lower bound. Distances 5 and 2
  // become 5 and 5.
  minDistance_ = minDistance > 0 ? minDistance : 0.0f;
  maxDistance_ = maxDistance > minDistance_ ? maxDistance : minDistance_;
  if (system_) system_->refresh(*this);
}

float AudioSource::linearFalloff(float distance, float minDistance, float maxDistance) {
  if (!(distance > minDistance)) return 1;
  if (!(distance < maxDistance)) return 0;
  // Reached only when minDistance < distance < maxDistance, so the divisor is positive. With 10
  // and 30, a distance of 15 gives 15 / 20 = 0.75.
  return (maxDistance - distance) / (maxDistance - minDistance);
}

void AudioSource::play() {
  AudioSystem* sys = system();
  if (!sys || !voice_ || !isActiveAndEnabled()) return;
  // Bring the backend up to now before starting, or time that passed earlier would count as played
  // by the new start.
  sys->sync();
  AudioBackend& backend = sys->backend();
  // Rewinds to 0, and lets a voice that is already playing start again.
  backend.stop(voice_);
  // Gain and position go in before play(), so the first moment is heard at the right level.
  sys->refresh(*this);
  backend.play(voice_);
  state_ = State::Playing;
}

void AudioSource::playDelayed(float seconds) {
  // Zero, negative and NaN delays all start at once.
  if (!(seconds > 0)) {
    play();
    return;
  }
  AudioSystem* sys = system();
  if (!sys || !voice_ || !isActiveAndEnabled()) return;
  sys->sync();
  sys->backend().stop(voice_);
  due_ = sys->now() + seconds;
  state_ = State::Waiting;
}

void AudioSource::startAt(double offset) {
  AudioBackend& backend = system_->backend();
  backend.stop(voice_);
  if (offset > 0) backend.setOffset(voice_, offset);
  system_->refresh(*this);
  backend.play(voice_);
  state_ = State::Playing;
}

void AudioSource::pause() {
  if (!system_) return;
  system_->sync();
  if (state_ == State::Waiting) {
    // The due time may have passed without an update yet, hence the floor of 0. Due at 5.0 and
    // paused at 3.5 keeps 1.5 seconds; continuing at 10.0 makes it due at 11.5.
    delayLeft_ = std::max(0.0, due_ - system_->now());
    state_ = State::PausedWaiting;
  } else if (state_ == State::Playing) {
    // The clip may have ended since the last update; it then counts as stopped, so unPause() does
    // not start it again.
    if (system_->backend().state(voice_) == VoiceState::Playing) {
      system_->backend().pause(voice_);
      state_ = State::Paused;
    } else {
      state_ = State::Stopped;
    }
  }
}

void AudioSource::unPause() {
  if (!system_) return;
  system_->sync();
  if (state_ == State::PausedWaiting) {
    due_ = system_->now() + delayLeft_;
    state_ = State::Waiting;
  } else if (state_ == State::Paused) {
    system_->refresh(*this);
    system_->backend().play(voice_);
    state_ = State::Playing;
  }
}

void AudioSource::stop() {
  if (voice_ && system_) system_->backend().stop(voice_);
  state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
  if (state_ == State::Waiting) return true;
  if (state_ != State::Playing || !system_) return false;
  system_->sync();
  return system_->backend().state(voice_) == VoiceState::Playing;
}

double AudioSource::time() const {
  if (!voice_ || !system_ || state_ == State::Waiting || state_ == State::PausedWaiting) return 0;
  system_->sync();
  return system_->backend().offset(voice_);
}

void AudioSource::setTime(double seconds) {
  if (voice_ && system_) system_->backend().setOffset(voice_, seconds);
}

void AudioSource::onAttach() {
  system();
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  if (system_) {
    releaseVoice();
    system_->remove(this);
  }
  system_ = nullptr;
  // Later calls on the destroyed player must not look the service up and register again.
  systemGone_ = true;
}

}  // namespace engine
