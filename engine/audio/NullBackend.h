#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A silent device that keeps time exactly like a real one, on the game's
// clock: voices advance by setTime, stop at the end of their clip or wrap when
// looping. Headless runs use it, and tests read back what played, when and how
// loud.
class NullBackend : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceState state = VoiceState::Stopped;
    double offset = 0;  // seconds into the clip
    bool loop = false;
    float gain = 1;
    Vec3 position{};
  };
  // One start of a voice (play from stopped or paused).
  struct Start {
    VoiceId voice = 0;
    std::string clip;      // the clip's resource path
    double time = 0;       // backend time of the call, seconds
    double offset = 0;     // where in the clip it started
    float gain = 1;        // gain at the start
    bool resumed = false;  // continued after a pause
    // When the clip's start would have sounded: time - offset.
    double startTime() const { return time - offset; }
  };

  std::string_view name() const override { return "null"; }
  void setTime(double seconds) override;
  double time() const { return now_; }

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

  // nullptr for an unknown or destroyed voice.
  const Voice* voice(VoiceId voice) const;
  size_t voiceCount() const { return voices_.size(); }
  const std::vector<Start>& starts() const { return starts_; }
  void clearStarts() { starts_.clear(); }

 private:
  Voice* find(VoiceId voice);
  static void advance(Voice& v, double seconds);

  std::map<VoiceId, Voice> voices_;
  std::vector<Start> starts_;
  VoiceId next_ = 1;
  double now_ = 0;
};

}  // namespace engine
