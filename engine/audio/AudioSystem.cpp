/*
 * Tracks registered players and listeners, and turns volume, distance and master level into the
 * final gain and pan position for the backend. Each update passes on the time, starts due delays,
 * notices ended clips and then refreshes players that are not stopped. The lists hold raw
 * pointers: players and listeners sign out before they die, and the destructor clears their back
 * pointers when the system dies first.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, ClipCache clips, const Clock& clock)
    : backend_(std::move(backend)), clips_(std::move(clips)), clock_(clock) {
  sync();
}

AudioSystem::~AudioSystem() {
  // Players may outlive the service (a test's scene, a scene kept on): they
  // drop their voices now, while the backend still exists.
  for (AudioSource* s : std::vector<AudioSource*>(sources_))
    s->forgetSystem();
  // Otherwise a listener that lives longer would call removeListener() on a destroyed system.
  for (AudioListener* l : listeners_)
    l->system_ = nullptr;
}

double AudioSystem::now() const {
  return clock_.unscaledTime();
}

void AudioSystem::sync() {
  backend_->setTime(now());
}

void AudioSystem::setMasterVolume(float volume) {
  master_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  for (AudioSource* s : sources_)
    refresh(*s);
}

void AudioSystem::add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void AudioSystem::remove(AudioSource* source) {
  std::erase(sources_, source);
}

void AudioSystem::addListener(AudioListener* listener) {
  // Removing first avoids duplicates and moves the listener to the back, which is the one
  // listener() returns.
  removeListener(listener);
  listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) {
  std::erase(listeners_, listener);
}

void AudioSystem::refresh(AudioSource& source) {
  // Non-spatial players keep these defaults: no fall-off and a position at the listener.
  float falloff = 1;
  Vec3 relative{};
  if (source.spatial_ && source.node()) {
    Vec3 ear{};
    Quat facing{};
    if (AudioListener* l = listener()) {
      ear = l->node()->position();
      facing = l->node()->rotation();
    }
    const Vec3 offset = source.node()->position() - ear;
    falloff = AudioSource::linearFalloff(offset.length(), source.minDistance_, source.maxDistance_);
    // Undoes the listener's rotation, turning the world offset into its own axes.
    relative = facing.inverse().rotate(offset);
  }
  // Volume 0.8, fall-off 0.5 and master 0.5 give 0.2. The gain is stored even without a voice.
  source.gain_ = source.volume_ * falloff * master_;
  if (source.voice_) {
    backend_->setGain(source.voice_, source.gain_);
    backend_->setPosition(source.voice_, relative);
  }
}

void AudioSystem::update() {
  sync();
  const double t = now();
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource& s = *sources_[i];
    // Starting comes before the end check, so a one-shot clip shorter than the frame's lateness
    // can start and be marked stopped in the same pass.
    if (s.state_ == AudioSource::State::Waiting && t >= s.due_) s.startAt(t - s.due_);
    if (s.state_ == AudioSource::State::Playing && backend_->state(s.voice_) != VoiceState::Playing)
      s.state_ = AudioSource::State::Stopped;  // the clip ran out
    if (s.voice_ && s.state_ != AudioSource::State::Stopped) refresh(s);
  }
}

}  // namespace engine
