#pragma once

#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Voices as OpenAL sources, one buffer per clip shared by every voice of it.
// Fall-off is off in OpenAL (AudioSystem works out gains itself); positions
// are relative to the listener and only pan mono clips.
class OpenAlBackend : public AudioBackend {
 public:
  // nullptr when no device or context can be opened (no sound card).
  static std::unique_ptr<OpenAlBackend> open();
  ~OpenAlBackend() override;

  std::string_view name() const override { return "openal"; }
  VoiceId createVoice(std::shared_ptr<const AudioClip> clip) override;
  void destroyVoice(VoiceId voice) override;
  void play(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void stop(VoiceId voice) override;
  void setLooping(VoiceId voice, bool loop) override;
  void setGain(VoiceId voice, float gain) override;
  void setPosition(VoiceId voice, Vec3 relativeToListener) override;
  void setOffset(VoiceId voice, double seconds) override;
  VoiceState state(VoiceId voice) const override;
  double offset(VoiceId voice) const override;

 private:
  OpenAlBackend(void* device, void* context);
  unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
  // The OpenAL source of a voice, 0 (never a source) when unknown.
  unsigned sourceOf(VoiceId voice) const;

  void* device_;   // ALCdevice*, kept opaque so the header needs no AL include
  void* context_;  // ALCcontext*
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    unsigned id = 0;
  };
  std::map<const AudioClip*, Buffer> buffers_;
  std::map<VoiceId, unsigned> sources_;
  VoiceId next_ = 1;
};

}  // namespace engine
