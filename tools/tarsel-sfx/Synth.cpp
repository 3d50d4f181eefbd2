/*
 * Builds sound by summing a few decaying sine partials per note, then optionally passes the
 * finished signal through a reverb or an echo. render hands its samples to Signal::add one by one,
 * while reverb and echo rewrite the signal in place, so they affect only what was put there before
 * them. None of them lengthens the signal: notes and tails are cut at its last frame. Bent
 * pitches, vibrato and the envelope edges read the shared sine table; steady pitches do without
 * it.
 */
#include "tools/tarsel-sfx/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace tarsel::sfx {
namespace {

struct Partial {
  double ratio;
  float amp;
  double decayScale;  // upper partials die away faster
};

constexpr Partial kSine[] = {{1, 1, 1}};
constexpr Partial kWarm[] = {{1, 1, 1}, {2, 0.3f, 0.8}, {3, 0.12f, 0.6}, {4, 0.05f, 0.5}};
constexpr Partial kPluck[] = {{1, 1, 1},        {2, 0.5f, 0.5}, {3, 0.3f, 0.35},
                              {4, 0.18f, 0.25}, {5, 0.1f, 0.2}, {6, 0.06f, 0.15}};
constexpr Partial kBell[] = {
    {1, 1, 1}, {2, 0.45f, 0.7}, {2.76, 0.3f, 0.5}, {5.4, 0.16f, 0.3}, {8.93, 0.06f, 0.2}};
constexpr Partial kMarimba[] = {{1, 1, 1}, {4, 0.3f, 0.2}, {9.2, 0.06f, 0.1}};
constexpr Partial kGlass[] = {{1, 1, 1}, {2.32, 0.4f, 0.6}, {4.25, 0.2f, 0.35}, {6.63, 0.08f, 0.2}};

std::span<const Partial> partials(Timbre t) {
  switch (t) {
    case Timbre::Sine:
      return kSine;
    case Timbre::Warm:
      return kWarm;
    case Timbre::Pluck:
      return kPluck;
    case Timbre::Bell:
      return kBell;
    case Timbre::Marimba:
      return kMarimba;
    case Timbre::Glass:
      return kGlass;
  }
  return kSine;
}

constexpr int kTableSize = 4096;
// Built on the first call and shared afterwards. The extra last entry closes the cycle, so
// interpolating from entry 4095 can read 4096 without wrapping.
const std::array<float, kTableSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[size_t(i)] = float(std::sin(2 * std::numbers::pi * i / kTableSize));
    return t;
  }();
  return table;
}

}  // namespace

// Twelve notes double the frequency, so 81 gives 880 Hz; fractional notes fall between semitones.
double midiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// Subtracting the floor also brings negative phases into the cycle: -0.25 becomes 0.75, which is
// entry 3072 and gives -1.
float sine(double phase) {
  const auto& t = sineTable();
  double p = (phase - std::floor(phase)) * kTableSize;
  const int i = int(p);
  const float f = float(p - i);
  return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}

void render(Signal& out, const Note& n) {
  const double rate = Signal::kRate;
  const size_t first = out.frameAt(n.start);
  // The attack comes on top of the length: with the default note the release starts at 0.505 s and
  // ends at 0.605 s.
  const double held = n.attack + n.length;
  const size_t count = size_t((held + n.release) * rate);
  const size_t attackEnd = size_t(n.attack * rate), heldEnd = size_t(held * rate);
  const auto parts = partials(n.timbre);
  struct Running {
    double ratio;
    double amp, fall;  // amplitude now and its factor per sample once decaying
    double phase = 0;  // cycles, for bending pitches
    double sin = 0, cos = 1, stepSin = 0, stepCos = 1;  // phasor, for steady ones
  };
  std::vector<Running> run;
  for (const Partial& p : parts) {
    // After decay * decayScale seconds a partial is down to 1/e of its start; a decay of 0 gives
    // the factor 1, which holds it.
    const double fall = n.decay > 0 ? std::exp(-1 / (rate * n.decay * p.decayScale)) : 1.0;
    const double step = 2 * std::numbers::pi * n.freq * p.ratio / rate;
    run.push_back({p.ratio, p.amp, fall, 0, 0, 1, std::sin(step), std::cos(step)});
  }
  const bool bends = n.glide != 1 || n.vibratoDepth > 0;
  // Gliding is even in pitch, not in Hz: with a glide of 2 the ratio is 1.41 halfway. The lower
  // bound avoids dividing by zero for a note without length.
  const double glidePerSecond = std::log(n.glide) / std::max(1e-6, held);
  double level = 1;  // the fundamental's decay, to stop once inaudible
  const double levelFall = run[0].fall;
  const Signal::Pan pan = Signal::pan(n.pan);
  for (size_t i = 0; i < count && first + i < out.frames(); ++i) {
    const double t = double(i) / rate;
    // The attack runs from 0 to 1 and the release back to 0. With either time at 0 its branch is
    // not reached, so nothing divides by zero.
    double env = 1;
    // Raised-cosine edges; cos(πx) = sine(x/2 + 1/4).
    if (i < attackEnd) env = 0.5 - 0.5 * sine(0.25 + 0.5 * t / n.attack);
    if (i > heldEnd) env = 0.5 + 0.5 * sine(0.25 + 0.5 * (t - held) / n.release);
    double freq = n.freq;
    if (bends) {
      // Time stops at held here, so the release keeps the final pitch.
      freq *= std::exp(glidePerSecond * std::min(t, held));
      // Vibrato grows in over the first 0.3 s; at 0.15 s it has half its depth.
      if (n.vibratoDepth > 0)
        freq *= 1 + n.vibratoDepth * sine(n.vibratoHz * t) * std::min(1.0, t / 0.3);
    }
    const bool decaying = i >= attackEnd;
    float v = 0;
    for (Running& p : run) {
      const double f = freq * p.ratio;
      if (f >= 0.45 * rate) continue;  // above what the sample rate can hold
      if (bends) {
        // Phase is accumulated because the frequency changes from sample to sample; computing it
        // as f * t would make it jump.
        p.phase += f / rate;
        if (p.phase > 1) p.phase -= std::floor(p.phase);
        v += float(p.amp * sine(p.phase));
      } else {
        // A steady pitch turns a phasor by a fixed step: no table needed.
        v += float(p.amp * p.sin);
        // Angle addition; sin is stored last because the new cos still needs the old one.
        const double s = p.sin * p.stepCos + p.cos * p.stepSin;
        p.cos = p.cos * p.stepCos - p.sin * p.stepSin;
        p.sin = s;
      }
      if (decaying) p.amp *= p.fall;
    }
    if (decaying) level *= levelFall;
    // Each timbre's first partial has the slowest decay, so when it has fallen to 1e-4 the others
    // have too. Without decay the level stays 1 and the note runs its full length.
    if (level < 1e-4) break;
    out.add(first + i, float(env) * n.amp * v, pan);
  }
}

namespace {

// A delay line whose output returns through a low-pass, so repeats grow duller as they fade. The
// length must be at least 1.
class Comb {
 public:
  explicit Comb(size_t length) : buffer_(length, 0.0f) {}
  float process(float in, float feedback, float damping) {
    const float out = buffer_[at_];
    filtered_ = out * (1 - damping) + filtered_ * damping;
    buffer_[at_] = in + filtered_ * feedback;
    if (++at_ == buffer_.size()) at_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t at_ = 0;
  float filtered_ = 0;
};

// Spreads an impulse of 1 into -1 at once, then 1, 0.5, 0.25 and so on, one buffer length apart.
class AllPass {
 public:
  explicit AllPass(size_t length) : buffer_(length, 0.0f) {}
  float process(float in) {
    const float delayed = buffer_[at_];
    const float out = delayed - in;
    buffer_[at_] = in + delayed * 0.5f;
    if (++at_ == buffer_.size()) at_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t at_ = 0;
};

}  // namespace

void reverb(Signal& signal, float wet, float roomSize, float damping) {
  // Comb and all-pass lengths at 44.1 kHz; the right channel is a little longer.
  constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
  constexpr size_t kAllPasses[] = {556, 441, 341};
  // Stays within 0.7 to 0.98, below 1, so the comb loops die out; the default room size gives
  // 0.924.
  const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
  for (int ch = 0; ch < signal.channels(); ++ch) {
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    for (size_t c : kCombs)
      combs.emplace_back(c + size_t(23 * ch));
    for (size_t a : kAllPasses)
      passes.emplace_back(a + size_t(23 * ch));
    for (size_t f = 0; f < signal.frames(); ++f) {
      const float in = signal.at(f, ch) * 0.05f;
      float sum = 0;
      for (Comb& c : combs)
        sum += c.process(in, feedback, damping);
      for (AllPass& a : passes)
        sum = a.process(sum);
      // The dry part drops by only half of wet: 0.4 keeps 0.8 of it.
      signal.at(f, ch) = signal.at(f, ch) * (1 - wet * 0.5f) + sum * wet;
    }
  }
}

void echo(Signal& signal, double delaySeconds, float feedback, float mix) {
  // At least one frame, since the line is indexed modulo d.
  const size_t d = std::max<size_t>(1, signal.frameAt(delaySeconds));
  for (int ch = 0; ch < signal.channels(); ++ch) {
    std::vector<float> line(d, 0.0f);
    for (size_t f = 0; f < signal.frames(); ++f) {
      // Reading before writing yields the value stored d frames ago. With feedback 0.5 and mix
      // 0.4, an impulse of 1 returns as 0.4, then 0.2.
      const float delayed = line[f % d];
      line[f % d] = signal.at(f, ch) + delayed * feedback;
      signal.at(f, ch) += delayed * mix;
    }
  }
}

}  // namespace tarsel::sfx
