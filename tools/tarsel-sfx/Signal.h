#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tarsel::sfx {

// A float buffer being synthesised, interleaved when stereo. Everything is
// mixed in floats and only turned into 16-bit samples once, at the end.
class Signal {
 public:
  static constexpr int kRate = 44100;

  Signal(int channels, double seconds);

  int channels() const { return channels_; }
  size_t frames() const { return data_.size() / size_t(channels_); }
  double seconds() const { return double(frames()) / kRate; }
  size_t frameAt(double seconds) const;
  float& at(size_t frame, int channel) {
    return data_[frame * size_t(channels_) + size_t(channel)];
  }
  float at(size_t frame, int channel) const {
    return data_[frame * size_t(channels_) + size_t(channel)];
  }
  // Equal-power gains of a pan position (-1 left .. 1 right); a centred
  // sound keeps its mono loudness.
  struct Pan {
    float left = 1, right = 1;
  };
  static Pan pan(float position);
  // Adds a mono value, spread by the pan on a stereo signal.
  void add(size_t frame, float value, Pan pan) {
    if (frame >= frames()) return;
    if (channels_ == 1) {
      data_[frame] += value;
    } else {
      data_[2 * frame] += value * pan.left;
      data_[2 * frame + 1] += value * pan.right;
    }
  }
  void add(size_t frame, float value, float position) { add(frame, value, pan(position)); }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

  // Cuts or extends (with silence) to `frames`.
  void resize(size_t frames) { data_.resize(frames * size_t(channels_), 0.0f); }
  // Makes the first `loopFrames` a seamless loop: whatever rings past the
  // loop point (note tails, echoes) is added back onto the start, as it would
  // sound when the loop comes round, and the rest is cut.
  void foldLoop(size_t loopFrames);
  // Short raised-cosine ramps at both ends, so a one-shot never clicks.
  void fadeEdges(double inSeconds, double outSeconds);
  // Scales so the loudest sample sits at `dbfs` (below full scale).
  void normalizePeak(double dbfs);
  float peak() const;

  engine::AudioClip toClip(std::string path) const;

 private:
  int channels_;
  std::vector<float> data_;
};

}  // namespace tarsel::sfx
