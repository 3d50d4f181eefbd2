/*
 * Plays clips silently by arithmetic on the time it is given. setTime() moves the playing voices
 * on, and advance() alone decides whether a voice wraps or ends. play() and setOffset() call it
 * with 0 seconds to settle an offset already past the end. Unknown voice ids are ignored, or read
 * as stopped at 0.
 */
#include "engine/audio/NullBackend.h"

#include <cmath>

namespace engine {

void NullBackend::setTime(double seconds) {
  // An equal time or NaN also returns here, so several syncs in one frame move nothing twice.
  if (!(seconds > now_)) return;  // time never runs backwards
  const double dt = seconds - now_;
  now_ = seconds;
  for (auto& [id, v] : voices_) {
    if (v.state == VoiceState::Playing) advance(v, dt);
  }
}

void NullBackend::advance(Voice& v, double seconds) {
  const double length = v.clip ? v.clip->duration() : 0;
  v.offset += seconds;
  if (v.offset < length) return;
  // A looping 2 second clip at 1.5 advanced by 1.0 wraps to 0.5; a one-shot stops and rewinds. The
  // length test keeps an empty looping clip away from fmod by zero, so it stops as well.
  if (v.loop && length > 0) {
    v.offset = std::fmod(v.offset, length);
  } else {
    v.state = VoiceState::Stopped;
    v.offset = 0;
  }
}

AudioBackend::VoiceId NullBackend::createVoice(std::shared_ptr<const AudioClip> clip) {
  // Refusing a null clip here lets play() and setOffset() use the voice's clip unchecked.
  if (!clip) return 0;
  VoiceId id = next_++;
  voices_[id].clip = std::move(clip);
  return id;
}

void NullBackend::destroyVoice(VoiceId voice) {
  voices_.erase(voice);
}

NullBackend::Voice* NullBackend::find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullBackend::Voice* NullBackend::voice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullBackend::play(VoiceId voice) {
  Voice* v = find(voice);
  if (!v || v->state == VoiceState::Playing) return;
  // Recorded before the state changes, because the last value tells a continue after pause from a
  // fresh start. A start with nothing left to play is recorded too.
  starts_.push_back(
      {voice, v->clip->path, now_, v->offset, v->gain, v->state == VoiceState::Paused});
  v->state = VoiceState::Playing;
  // An offset at or past the end of a one-shot clip has nothing left to play.
  advance(*v, 0);
}

void NullBackend::pause(VoiceId voice) {
  // A stopped voice stays stopped, so pausing cannot make it resumable.
  if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullBackend::stop(VoiceId voice) {
  if (Voice* v = find(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0;
  }
}

void NullBackend::setLooping(VoiceId voice, bool loop) {
  if (Voice* v = find(voice)) v->loop = loop;
}

void NullBackend::setGain(VoiceId voice, float gain) {
  if (Voice* v = find(voice)) v->gain = gain;
}

void NullBackend::setPosition(VoiceId voice, Vec3 relativeToListener) {
  if (Voice* v = find(voice)) v->position = relativeToListener;
}

void NullBackend::setOffset(VoiceId voice, double seconds) {
  Voice* v = find(voice);
  if (!v) return;
  const double length = v->clip->duration();
  // Negative and NaN offsets become 0.
  if (!(seconds >= 0)) seconds = 0;
  // Asking for 5 seconds in a looping 2 second clip lands at 1.
  if (v->loop && length > 0) seconds = std::fmod(seconds, length);
  v->offset = seconds;
  // A stopped voice just keeps the offset, and the next play() begins from it.
  if (v->state != VoiceState::Stopped) advance(*v, 0);
}

VoiceState NullBackend::state(VoiceId voice) const {
  const Voice* v = this->voice(voice);
  return v ? v->state : VoiceState::Stopped;
}

double NullBackend::offset(VoiceId voice) const {
  const Voice* v = this->voice(voice);
  return v ? v->offset : 0;
}

}  // namespace engine
