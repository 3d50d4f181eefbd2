#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Voices on OpenAL, one buffer per clip shared by every voice of it. A device
// has a few hundred sources at most while a scene may hold many more players
// (two per button), so a voice takes a source only while it sounds or is
// paused and gives it back when stopped. Fall-off is off in OpenAL
// (AudioSystem works out gains itself); positions are relative to the
// listener and only pan mono clips.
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
  struct Voice {
    unsigned buffer = 0;
    unsigned source = 0;  // 0 while silent
    float gain = 1;
    bool loop = false;
    Vec3 position{};
    double offset = 0;  // where the next play starts, while there is no source
  };
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    unsigned id = 0;
  };

  OpenAlBackend(void* device, void* context);
  unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
  Voice* find(VoiceId voice);
  // A free source: a pooled one, a new one, or one a stopped voice still holds.
  unsigned acquireSource();
  void releaseSource(Voice& v);
  static VoiceState stateOf(unsigned source);

  void* device_;   // ALCdevice*, kept opaque so the header needs no AL include
  void* context_;  // ALCcontext*
  std::map<const AudioClip*, Buffer> buffers_;
  std::map<VoiceId, Voice> voices_;
  std::vector<unsigned> freeSources_;
  VoiceId next_ = 1;
  bool warnedFull_ = false;
};

}  // namespace engine
