/*
 * Holds the longer operations of the synthesis buffer: sizing it, folding loops, fading, levelling
 * and converting to 16 bits. Times become frames by rounding to the nearest one, and the edits
 * work in place on interleaved samples. Levelling belongs after the layers are mixed, since it
 * measures the peak at that moment, and toClip clamps what is still too loud.
 */
#include "tools/tarsel-sfx/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarsel::sfx {

// A channel count other than 2 gives mono, and a negative length gives an empty buffer. The size
// depends on channels_, which must stay declared before data_.
Signal::Signal(int channels, double seconds)
    : channels_(channels == 2 ? 2 : 1),
      data_(size_t(std::max(0.0, seconds) * kRate + 0.5) * size_t(channels_), 0.0f) {}

size_t Signal::frameAt(double seconds) const {
  return seconds <= 0 ? 0 : size_t(seconds * kRate + 0.5);
}

Signal::Pan Signal::pan(float position) {
  // The angle runs from 0 to a quarter turn. The centre gives 1 on both sides, and hard left gives
  // about 1.41 and 0.
  const double angle = (std::clamp(position, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
  return {float(std::cos(angle) * std::numbers::sqrt2),
          float(std::sin(angle) * std::numbers::sqrt2)};
}

void Signal::foldLoop(size_t loopFrames) {
  const size_t n = frames();
  // With no tail there is nothing to fold, so the buffer is padded or emptied; this also keeps
  // zero out of the modulo below.
  if (loopFrames == 0 || loopFrames >= n) {
    resize(loopFrames);
    return;
  }
  const size_t c = size_t(channels_);
  // The modulo wraps by whole frames, so channels stay apart, and a tail longer than the loop
  // wraps repeatedly. With a stereo loop of 4 frames, sample 9 is added to sample 1.
  for (size_t i = loopFrames * c; i < n * c; ++i)
    data_[i % (loopFrames * c)] += data_[i];
  resize(loopFrames);
}

void Signal::fadeEdges(double inSeconds, double outSeconds) {
  const size_t n = frames();
  const size_t in = std::min(n, frameAt(inSeconds)), out = std::min(n, frameAt(outSeconds));
  for (size_t f = 0; f < n; ++f) {
    double g = 1;
    if (f < in) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(f) / double(in));
    // The last frame gets a gain of exactly 0. A fade of zero length never enters its branch, so
    // nothing divides by zero.
    if (n - f <= out) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(n - 1 - f) / double(out));
    for (int ch = 0; ch < channels_; ++ch)
      at(f, ch) *= float(g);
  }
}

float Signal::peak() const {
  float p = 0;
  for (float v : data_)
    p = std::max(p, std::fabs(v));
  return p;
}

void Signal::normalizePeak(double dbfs) {
  const float p = peak();
  // Silence has no peak to scale from and is left as it is.
  if (p <= 0) return;
  const float gain = float(std::pow(10.0, dbfs / 20) / p);
  for (float& v : data_)
    v *= gain;
}

engine::AudioClip Signal::toClip(std::string path) const {
  engine::AudioClip clip;
  clip.path = std::move(path);
  clip.sampleRate = kRate;
  clip.channels = channels_;
  clip.samples.resize(data_.size());
  for (size_t i = 0; i < data_.size(); ++i) {
    // Clamping first keeps loud samples from wrapping round in 16 bits.
    const float v = std::clamp(data_[i], -1.0f, 1.0f) * 32767.0f;
    clip.samples[i] = int16_t(std::lround(v));
  }
  return clip;
}

}  // namespace tarsel::sfx
