#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded 16-bit PCM sound, interleaved when there are two channels.
struct AudioClip {
  std::string path;  // resource path it was loaded from (empty when made in code)
  int sampleRate = 44100;
  int channels = 1;  // 1 or 2
  std::vector<int16_t> samples;

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  // Length in seconds.
  double duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
