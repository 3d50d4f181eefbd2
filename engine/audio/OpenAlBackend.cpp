#include "engine/audio/OpenAlBackend.h"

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
  // A context that was created but can't be made current must be destroyed before its device is
  // closed.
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
  for (auto& [id, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_)
    alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

// The clip's address is the cache key, so the entry also holds the shared pointer: otherwise a new
// clip at a reused address would get the old sound. Returns 0 on failure and caches nothing, so a
// later voice of the clip tries again.
unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
  ALuint id = 0;
  // Clears any earlier error, so the check below speaks only for this buffer.
  alGetError();
  alGenBuffers(1, &id);
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL wants the size in bytes, two per sample: 1000 samples make 2000 bytes, which is 500
  // stereo frames.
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
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  // Source ids are unique while alive; voice ids never repeat.
  const VoiceId id = next_++;
  sources_[id] = source;
  return id;
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

unsigned OpenAlBackend::sourceOf(VoiceId voice) const {
  auto it = sources_.find(voice);
  return it == sources_.end() ? 0 : it->second;
}

void OpenAlBackend::play(VoiceId voice) {
  if (ALuint s = sourceOf(voice)) alSourcePlay(s);
}
void OpenAlBackend::pause(VoiceId voice) {
  ALuint s = sourceOf(voice);
  if (s && state(voice) == VoiceState::Playing) alSourcePause(s);
}
void OpenAlBackend::stop(VoiceId voice) {
  if (ALuint s = sourceOf(voice)) {
    alSourceStop(s);
    alSourceRewind(s);
  }
}
void OpenAlBackend::setLooping(VoiceId voice, bool loop) {
  if (ALuint s = sourceOf(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}
void OpenAlBackend::setGain(VoiceId voice, float gain) {
  if (ALuint s = sourceOf(voice)) alSourcef(s, AL_GAIN, gain);
}
void OpenAlBackend::setPosition(VoiceId voice, Vec3 p) {
  ALuint s = sourceOf(voice);
  if (!s) return;
  // Only the direction matters for panning; OpenAL's own fall-off is off.
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  p = length > 1e-4f ? Vec3{p.x / length, p.y / length, p.z / length} : Vec3{};
  // OpenAL looks down -z; the game's forward is +z.
  alSource3f(s, AL_POSITION, p.x, p.y, -p.z);
}
void OpenAlBackend::setOffset(VoiceId voice, double seconds) {
  if (ALuint s = sourceOf(voice)) alSourcef(s, AL_SEC_OFFSET, float(seconds < 0 ? 0 : seconds));
}

VoiceState OpenAlBackend::state(VoiceId voice) const {
  ALuint s = sourceOf(voice);
  if (!s) return VoiceState::Stopped;
  ALint st = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &st);
  if (st == AL_PLAYING) return VoiceState::Playing;
  if (st == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

double OpenAlBackend::offset(VoiceId voice) const {
  ALuint s = sourceOf(voice);
  if (!s) return 0;
  ALfloat seconds = 0;
  alGetSourcef(s, AL_SEC_OFFSET, &seconds);
  return seconds;
}

}  // namespace engine
