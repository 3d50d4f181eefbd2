#pragma once

#include "tools/tarsel-sfx/Signal.h"

namespace tarsel::sfx {

// Tone colours, each a small set of partials whose upper ones die away first.
enum class Timbre { Sine, Warm, Pluck, Bell, Marimba, Glass };

// One note. The envelope rises over `attack` (a raised cosine: no click),
// decays exponentially with time constant `decay` (0: holds), and after
// `length` seconds fades out over `release`. Frequencies in Hz, times in s.
struct Note {
  double start = 0;
  double length = 0.5;
  double freq = 440;
  float amp = 0.2f;
  float pan = 0;
  Timbre timbre = Timbre::Sine;
  double attack = 0.005;
  double decay = 0;
  double release = 0.1;
  double glide = 1;  // frequency ratio reached at the end of `length`
  double vibratoHz = 0;
  double vibratoDepth = 0;  // as a frequency ratio, e.g. 0.004
};

// Equal temperament, A4 (69) = 440 Hz.
double midiHz(double note);
void render(Signal& out, const Note& note);
// sin(2π·phase) from a table; phase in cycles.
float sine(double phase);

// A small Schroeder reverb (parallel combs into series all-passes), slightly
// different per channel for width. Mixes `wet` of the reverberated signal in.
void reverb(Signal& signal, float wet, float roomSize = 0.8f, float damping = 0.35f);
// A feedback echo.
void echo(Signal& signal, double delaySeconds, float feedback, float mix);

}  // namespace tarsel::sfx
