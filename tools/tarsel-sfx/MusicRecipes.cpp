// The two music loops and the forest ambience. Each is rendered with a few
// seconds of tail and folded, so the loop point is as smooth as any other
// moment of the track.
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/tarsel-sfx/ClipRecipes.h"
#include "tools/tarsel-sfx/Noise.h"
#include "tools/tarsel-sfx/Svf.h"
#include "tools/tarsel-sfx/Synth.h"

namespace tarsel::sfx {
namespace {

constexpr double kTail = 6.0;  // seconds rendered past the loop point, then folded

struct Chord {
  double bass;
  std::vector<double> pad;
  std::vector<double> arp;
};

struct MelodyNote {
  double beat;
  double midi;
  double beats;
};

void pad(Signal& s, double start, double length, const std::vector<double>& notes, float amp,
         double attack) {
  for (size_t i = 0; i < notes.size(); ++i) {
    const float pan = -0.6f + 1.2f * float(i) / float(std::max<size_t>(1, notes.size() - 1));
    for (double detune : {1.0, 1.0025}) {
      Note n;
      n.start = start;
      n.freq = midiHz(notes[i]) * detune;
      n.timbre = Timbre::Warm;
      n.amp = amp;
      n.attack = attack;
      n.length = length;
      n.release = 1.4;
      n.pan = detune == 1.0 ? pan : -pan;
      render(s, n);
    }
  }
}

void bassNote(Signal& s, double start, double length, double midi, float amp) {
  Note n;
  n.start = start;
  n.freq = midiHz(midi);
  n.timbre = Timbre::Warm;
  n.amp = amp;
  n.attack = 0.03;
  n.decay = 1.8;
  n.length = length;
  n.release = 0.3;
  render(s, n);
}

void melody(Signal& s, double offsetBeats, double beat, const std::vector<MelodyNote>& notes,
            Timbre timbre, float amp) {
  for (const MelodyNote& m : notes) {
    Note n;
    n.start = (offsetBeats + m.beat) * beat;
    n.freq = midiHz(m.midi);
    n.timbre = timbre;
    n.amp = amp;
    n.attack = 0.04;
    n.decay = 1.5;
    n.length = m.beats * beat * 0.9;
    n.release = 0.35;
    n.vibratoHz = 5;
    n.vibratoDepth = 0.004;
    render(s, n);
  }
}

void finishLoop(Signal& s, double loopSeconds, float wet, double echoBeat) {
  echo(s, echoBeat, 0.3f, 0.18f);
  reverb(s, wet, 0.85f, 0.4f);
  s.foldLoop(s.frameAt(loopSeconds));
}

}  // namespace

Signal menuMusic() {
  // 64 beats a minute, eight bars of four: exactly 30 s.
  const double beat = 60.0 / 64, bar = 4 * beat, loop = 8 * bar;
  const std::vector<Chord> chords = {
      {36, {48, 55, 64, 71}, {72, 76, 79, 83}}, {45, {45, 52, 60, 67}, {69, 72, 76, 79}},
      {41, {53, 57, 60, 64}, {65, 69, 72, 76}}, {43, {55, 59, 62, 64}, {67, 71, 74, 76}},
      {36, {48, 55, 64, 71}, {72, 76, 79, 83}}, {40, {52, 55, 59, 62}, {64, 67, 71, 74}},
      {41, {53, 57, 60, 64}, {65, 69, 72, 76}}, {43, {55, 60, 62, 67}, {67, 72, 74, 79}},
  };
  Signal s(2, loop + kTail);
  const int pattern[] = {0, 2, 1, 3, 2, 1, 3, 2};
  for (size_t b = 0; b < chords.size(); ++b) {
    const Chord& c = chords[b];
    const double t = double(b) * bar;
    pad(s, t, bar - 0.9, c.pad, 0.028f, 1.1);
    bassNote(s, t, 2 * beat - 0.1, c.bass, 0.16f);
    bassNote(s, t + 2 * beat, 2 * beat - 0.1, c.bass + 12, 0.09f);
    for (int e = 0; e < 8; ++e) {
      Note n;
      n.start = t + e * beat / 2;
      n.freq = midiHz(c.arp[size_t(pattern[e])]);
      n.timbre = Timbre::Bell;
      n.amp = e % 2 ? 0.035f : 0.05f;
      n.attack = 0.006;
      n.decay = 0.45;
      n.length = 0.5;
      n.release = 0.2;
      n.pan = e % 2 ? 0.45f : -0.45f;
      render(s, n);
    }
  }
  melody(s, 16, beat,
         {{0, 79, 2},
          {2, 76, 1},
          {3, 74, 1},
          {4, 71, 2},
          {6, 74, 2},
          {8, 72, 1},
          {9, 76, 1},
          {10, 81, 2},
          {12, 79, 3},
          {15, 74, 1}},
         Timbre::Sine, 0.09f);
  finishLoop(s, loop, 0.4f, beat * 0.75);
  return s;
}

Signal gameMusic() {
  // 90 beats a minute, twelve bars of four: exactly 32 s, D dorian.
  const double beat = 60.0 / 90, bar = 4 * beat, loop = 12 * bar;
  const std::vector<Chord> cycle = {
      {38, {53, 57, 60, 64}, {62, 65, 69, 72}},  // Dm9
      {34, {50, 53, 57, 58}, {58, 62, 65, 69}},  // Bbmaj7
      {41, {53, 57, 60, 64}, {65, 69, 72, 76}},  // Fmaj7
      {36, {55, 60, 62, 64}, {60, 64, 67, 74}},  // Cadd9
  };
  Signal s(2, loop + kTail);
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
  Noise shaker(7);
  const Signal::Pan shakerPan = Signal::pan(0.2f);
  for (int b = 0; b < 12; ++b) {
    const Chord& c = cycle[size_t(b % 4)];
    const double t = b * bar;
    pad(s, t, bar - 0.6, c.pad, 0.022f, 0.6);
    bassNote(s, t, 1.5 * beat, c.bass, 0.17f);
    bassNote(s, t + 1.5 * beat, 0.5 * beat, c.bass + 7, 0.08f);
    bassNote(s, t + 2 * beat, 2 * beat - 0.1, c.bass + 12, 0.1f);
    for (int e = 0; e < 8; ++e) {
      // The marimba joins after the first cycle.
      if (b < 4 && e % 2) continue;
      Note n;
      n.start = t + e * beat / 2;
      n.freq = midiHz(c.arp[size_t(pattern[e])] + 12);
      n.timbre = Timbre::Marimba;
      n.amp = e % 2 ? 0.04f : 0.055f;
      n.attack = 0.003;
      n.decay = 0.22;
      n.length = 0.3;
      n.release = 0.1;
      n.pan = e % 2 ? 0.35f : -0.35f;
      render(s, n);
    }
    // A soft shaker on the off-beats keeps it moving.
    for (int e = 1; e < 8; e += 2) {
      const size_t first = s.frameAt(t + e * beat / 2), len = s.frameAt(0.05);
      Svf hp;
      for (size_t i = 0; i < len; ++i) {
        const double env =
            std::exp(-double(i) / Signal::kRate / 0.012) * (i < 40 ? double(i) / 40 : 1.0);
        const float v = hp.process(shaker.next(), 6000, 0.7).high;
        s.add(first + i, float(env) * 0.02f * v, shakerPan);
      }
    }
  }
  const std::vector<MelodyNote> phrase = {{0, 74, 1.5},   {1.5, 72, 0.5}, {2, 69, 1},  {3, 72, 1},
                                          {4, 74, 2},     {6, 79, 1},     {7, 77, 1},  {8, 72, 1.5},
                                          {9.5, 69, 0.5}, {10, 67, 2},    {12, 69, 3}, {15, 72, 1}};
  melody(s, 16, beat, phrase, Timbre::Glass, 0.06f);
  std::vector<MelodyNote> answer = phrase;
  for (MelodyNote& m : answer) {
    if (m.beat >= 8) m.midi += 5;  // the second half climbs a fourth: D F G A C stays in mode
  }
  answer.back().midi = 74;
  melody(s, 32, beat, answer, Timbre::Glass, 0.06f);
  finishLoop(s, loop, 0.35f, beat * 0.75);
  return s;
}

Signal forestAmbience() {
  const double loop = 20;
  Signal s(2, loop + kTail);
  const size_t n = s.frameAt(loop);
  for (int ch = 0; ch < 2; ++ch) {
    Noise rng(uint32_t(301 + ch));
    Svf filter;
    // The filter runs on into the tail with no input, so what it still
    // rings with at the loop point is folded back like everything else.
    for (size_t f = 0; f < s.frames(); ++f) {
      // Gusts repeat every 10 s, so the wind is periodic over the loop.
      const double t = double(f) / Signal::kRate;
      const double gust = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (t / 10 + 0.3 * ch));
      const float in = f < n ? rng.next() : 0.0f;
      const float v = filter.process(in, 250 + 350 * gust, 0.6).low;
      s.at(f, ch) += float(0.25 * (0.4 + 0.6 * gust)) * v;
    }
  }
  // A few birds: quick upward chirps in pairs.
  Noise when(311);
  for (int k = 0; k < 9; ++k) {
    const double at = 1.0 + k * 2.0 + 0.8 * when.uniform();
    const float pan = when.next() * 0.8f;
    for (int c = 0; c < 2 + k % 2; ++c) {
      Note chirp;
      chirp.start = at + c * 0.14;
      chirp.freq = 2600 + 500 * when.uniform();
      chirp.glide = 1.35;
      chirp.length = 0.06;
      chirp.attack = 0.01;
      chirp.release = 0.03;
      chirp.amp = 0.05f;
      chirp.pan = pan;
      chirp.vibratoHz = 30;
      chirp.vibratoDepth = 0.02;
      render(s, chirp);
    }
  }
  reverb(s, 0.3f, 0.7f);
  s.foldLoop(n);
  return s;
}

}  // namespace tarsel::sfx
