#include "engine/audio/internal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

ALCdevice* dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
  return static_cast<ALCcontext*>(p);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(void* device, void* context) : device_(device), context_(context) {}

OpenAlBackend::~OpenAlBackend() {
  for (auto& [id, v] : voices_)
    releaseSource(v);
  for (ALuint source : freeSources_)
    alDeleteSources(1, &source);
  for (auto& [clip, buffer] : buffers_)
    alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(id, format, clip->samples.data(), ALsizei(clip->samples.size() * 2),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    Log::warning("OpenAL refused the clip \"" + clip->path + "\"; it plays nothing");
    return 0;
  }
  buffers_[clip.get()] = {clip, id};
  return id;
}

AudioBackend::VoiceId OpenAlBackend::createVoice(std::shared_ptr<const AudioClip> clip) {
  if (!clip || clip->samples.empty()) return 0;
  const unsigned buffer = bufferFor(clip);
  if (!buffer) return 0;
  const VoiceId id = next_++;
  voices_[id].buffer = buffer;
  return id;
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  releaseSource(it->second);
  voices_.erase(it);
}

OpenAlBackend::Voice* OpenAlBackend::find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceState OpenAlBackend::stateOf(unsigned source) {
  if (!source) return VoiceState::Stopped;
  ALint st = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &st);
  if (st == AL_PLAYING) return VoiceState::Playing;
  if (st == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

unsigned OpenAlBackend::acquireSource() {
  if (!freeSources_.empty()) {
    const ALuint source = freeSources_.back();
    freeSources_.pop_back();
    return source;
  }
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() == AL_NO_ERROR) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    return source;
  }
  // The device is full: take one from a voice whose clip has ended.
  for (auto& [id, v] : voices_) {
    if (v.source && stateOf(v.source) == VoiceState::Stopped) {
      releaseSource(v);
      const ALuint reused = freeSources_.back();
      freeSources_.pop_back();
      return reused;
    }
  }
  if (!warnedFull_) {
    Log::warning("OpenAL has no free source: every one is sounding; further sounds are dropped");
    warnedFull_ = true;
  }
  return 0;
}

void OpenAlBackend::releaseSource(Voice& v) {
  if (!v.source) return;
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  freeSources_.push_back(v.source);
  v.source = 0;
  v.offset = 0;
}

void OpenAlBackend::play(VoiceId voice) {
  Voice* v = find(voice);
  if (!v) return;
  if (!v->source) {
    v->source = acquireSource();
    if (!v->source) return;
    alSourcei(v->source, AL_BUFFER, ALint(v->buffer));
    alSourcef(v->source, AL_GAIN, v->gain);
    alSourcei(v->source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
    alSource3f(v->source, AL_POSITION, v->position.x, v->position.y, v->position.z);
    if (v->offset > 0) alSourcef(v->source, AL_SEC_OFFSET, float(v->offset));
    v->offset = 0;
  }
  alSourcePlay(v->source);
}

void OpenAlBackend::pause(VoiceId voice) {
  Voice* v = find(voice);
  if (v && stateOf(v->source) == VoiceState::Playing) alSourcePause(v->source);
}

void OpenAlBackend::stop(VoiceId voice) {
  if (Voice* v = find(voice)) releaseSource(*v);
}

void OpenAlBackend::setLooping(VoiceId voice, bool loop) {
  Voice* v = find(voice);
  if (!v) return;
  v->loop = loop;
  if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::setGain(VoiceId voice, float gain) {
  Voice* v = find(voice);
  if (!v) return;
  v->gain = gain;
  if (v->source) alSourcef(v->source, AL_GAIN, gain);
}

void OpenAlBackend::setPosition(VoiceId voice, Vec3 p) {
  Voice* v = find(voice);
  if (!v) return;
  // Only the direction matters for panning; OpenAL's own fall-off is off.
  // OpenAL looks down -z where the game's forward is +z.
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  v->position = length > 1e-4f ? Vec3{p.x / length, p.y / length, -p.z / length} : Vec3{};
  if (v->source) alSource3f(v->source, AL_POSITION, v->position.x, v->position.y, v->position.z);
}

void OpenAlBackend::setOffset(VoiceId voice, double seconds) {
  Voice* v = find(voice);
  if (!v) return;
  if (!(seconds > 0)) seconds = 0;
  if (v->source) {
    alSourcef(v->source, AL_SEC_OFFSET, float(seconds));
  } else {
    v->offset = seconds;
  }
}

VoiceState OpenAlBackend::state(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? VoiceState::Stopped : stateOf(it->second.source);
}

double OpenAlBackend::offset(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  if (!it->second.source) return it->second.offset;
  ALfloat seconds = 0;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

}  // namespace engine
