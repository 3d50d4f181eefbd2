#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class VoiceState { Stopped, Playing, Paused };

// What actually makes sound: one voice per sound player, holding one clip.
// Distance fall-off and volume products are worked out by AudioSystem, so
// every backend gets the same final gain and sounds the same; the position
// (relative to the listener, in listener axes) only pans.
class AudioBackend {
 public:
  using VoiceId = uint32_t;  // 0 is never a voice

  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Tells the backend what time it is (seconds of unscaled game time). The
  // null backend plays by it; a real device keeps its own time.
  virtual void setTime(double /*seconds*/) {}

  // 0 when the voice cannot be made (the clip stays silent).
  virtual VoiceId createVoice(std::shared_ptr<const AudioClip> clip) = 0;
  virtual void destroyVoice(VoiceId voice) = 0;

  // Plays from the current offset (0 after stop, where it was after pause).
  virtual void play(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  // Stops and rewinds to the start.
  virtual void stop(VoiceId voice) = 0;
  virtual void setLooping(VoiceId voice, bool loop) = 0;
  virtual void setGain(VoiceId voice, float gain) = 0;
  virtual void setPosition(VoiceId voice, Vec3 relativeToListener) = 0;
  // Seconds into the clip; beyond the end wraps for a looping voice.
  virtual void setOffset(VoiceId voice, double seconds) = 0;

  virtual VoiceState state(VoiceId voice) const = 0;
  virtual double offset(VoiceId voice) const = 0;
};

// OpenAL when a device opens, else the null backend (saying so once in the
// log). TARSEL_AUDIO=null in the environment asks for the null backend.
std::unique_ptr<AudioBackend> makeAudioBackend();

}  // namespace engine
