// The game's effects: short, soft-edged and in C major, so effects that
// overlap (a star pick over a plant completing) never clash.
#include <cmath>
#include <functional>
#include <numbers>

#include "tools/tarsel-sfx/ClipRecipes.h"
#include "tools/tarsel-sfx/Noise.h"
#include "tools/tarsel-sfx/Svf.h"
#include "tools/tarsel-sfx/Synth.h"

namespace tarsel::sfx {
namespace {

// Picks one of the three outputs that Svf computes together, so the choice does not change the
// filter's work per sample.
enum class Band { Low, Band, High };

// Filtered noise with a raised-cosine attack, an exponential decay (time
// constant `decay`, 0 holds) and a fade over the last fifth. `cutoff` maps
// 0..1 through the sound to Hz.
void noise(Signal& s, double start, double dur, float amp, std::function<double(double)> cutoff,
           double q, Band band, double attack, double decay, uint32_t seed, float pan = 0) {
  Noise rng(seed);
  // The filter starts from rest in each call, so one layer never rings on into the next.
  Svf filter;
  const size_t first = s.frameAt(start), count = s.frameAt(dur);
  const Signal::Pan gains = Signal::pan(pan);
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / Signal::kRate, u = t / dur;
    // With an attack of 0 the division is never reached, because t is never below 0.
    double env = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    // The decay is timed from the end of the attack. In fireworksLaunch the attack is 0.35 s and
    // the decay 0.2 s, so at 0.6 s, where the end fade begins, the level is exp(-0.25 / 0.2),
    // about 0.29.
    if (decay > 0 && t > attack) env *= std::exp(-(t - attack) / decay);
    if (u > 0.8) env *= 0.5 + 0.5 * std::cos(std::numbers::pi * (u - 0.8) / 0.2);
    const auto out = filter.process(rng.next(), cutoff(u), q);
    const float v = band == Band::Low ? out.low : band == Band::Band ? out.band : out.high;
    // Signal::add drops frames past the end of the buffer, so a layer that overruns is cut short.
    s.add(first + i, float(env) * amp * v, gains);
  }
}

// Moves by equal ratios, not equal steps in Hz, so the pitch seems to move evenly: sweep(500,
// 3200) passes about 1265 Hz halfway. Both ends must be above zero, and equal ends give a fixed
// cutoff. The ends are captured by value because the function outlives this call.
std::function<double(double)> sweep(double from, double to) {
  return [=](double u) { return from * std::pow(to / from, u); };
}

// Short bright ticks scattered over [start, start + dur), thinning out.
void crackles(Signal& s, double start, double dur, int count, float amp, uint32_t seed) {
  // The order of the draws below is part of the sound: adding or moving one changes the ticks that
  // follow.
  Noise rng(seed);
  for (int k = 0; k < count; ++k) {
    // One draw sets both time and loudness. In fireworksBurst u = 0.5 lands at 0.12 + 1.2 * 0.25 =
    // 0.42 s with the last factor of the level at 0.7, so late ticks are softer as well as rarer.
    const double u = rng.uniform();
    const double at = start + dur * u * u;  // denser early on
    const double len = 0.003 + 0.007 * rng.uniform();
    const float a = amp * (0.3f + 0.7f * rng.uniform()) * float(1 - 0.6 * u);
    const double centre = 1500 + 2500 * rng.uniform();
    // Each tick gets its own seed, or all of them would start from the same stretch of noise. Seed
    // 22 with 45 ticks uses 682 to 726.
    noise(
        s, at, len, a, [=](double) { return centre; }, 1.5, Band::Band, 0.0008, len / 3,
        seed * 31 + uint32_t(k), rng.next() * 0.6f);
  }
}

// Fields not set here, such as attack, release and glide, keep the defaults of Note. Recipes that
// need others change the returned note before rendering it.
Note tone(double start, double midi, Timbre timbre, float amp, double decay, double length = 0.3,
          float pan = 0) {
  Note n;
  n.start = start;
  n.freq = midiHz(midi);
  n.timbre = timbre;
  n.amp = amp;
  n.decay = decay;
  n.length = length;
  n.pan = pan;
  return n;
}

}  // namespace

// E falls to C, with a sine an octave below the second note. The second note starts at 0.19 s,
// just after the 0.16 s length of the first.
Signal fail() {
  Signal s(1, 0.9);
  Note a = tone(0, 64, Timbre::Warm, 0.3f, 0.3, 0.16);
  a.attack = 0.012;
  render(s, a);
  Note b = tone(0.19, 60, Timbre::Warm, 0.3f, 0.35, 0.3);
  b.attack = 0.012;
  b.glide = 0.97;
  render(s, b);
  render(s, tone(0.19, 48, Timbre::Sine, 0.12f, 0.3, 0.3));
  reverb(s, 0.2f, 0.5f);
  return s;
}

Signal fireworksLaunch() {
  Signal s(1, 0.9);
  // The noise ends at 0.75 s, which leaves 0.15 s of the buffer for the reverb.
  noise(s, 0, 0.75, 0.5f, sweep(500, 3200), 2.0, Band::Band, 0.35, 0.2, 11);
  Note whistle;
  whistle.freq = 900;
  whistle.glide = 2.4;
  whistle.length = 0.45;
  whistle.attack = 0.2;
  whistle.release = 0.15;
  whistle.amp = 0.05f;
  whistle.vibratoHz = 14;
  whistle.vibratoDepth = 0.01;
  render(s, whistle);
  reverb(s, 0.25f, 0.6f);
  return s;
}

Signal fireworksBurst() {
  Signal s(1, 1.8);
  noise(s, 0, 0.9, 0.8f, sweep(2600, 300), 0.7, Band::Low, 0.004, 0.18, 21);
  Note thump;
  thump.freq = 85;
  thump.glide = 0.6;
  thump.length = 0.2;
  thump.attack = 0.004;
  thump.decay = 0.12;
  thump.amp = 0.5f;
  render(s, thump);
  // The last tick can start no later than 1.32 s and lasts at most 10 ms, so the crackle ends well
  // inside the 1.8 s buffer.
  crackles(s, 0.12, 1.2, 45, 0.5f, 22);
  reverb(s, 0.35f, 0.75f);
  return s;
}

Signal fruitCollect() {
  Signal s(1, 0.6);
  render(s, tone(0, 79, Timbre::Glass, 0.25f, 0.15, 0.2));
  render(s, tone(0.07, 84, Timbre::Glass, 0.3f, 0.2, 0.25));
  reverb(s, 0.2f, 0.5f);
  return s;
}

Signal fruitSpawn() {
  Signal s(1, 0.5);
  Note pop;
  pop.freq = 300;
  pop.glide = 3;
  pop.length = 0.12;
  pop.attack = 0.006;
  pop.decay = 0.08;
  pop.release = 0.06;
  pop.amp = 0.4f;
  render(s, pop);
  render(s, tone(0.06, 88, Timbre::Bell, 0.12f, 0.12, 0.2));
  reverb(s, 0.15f, 0.4f);
  return s;
}

Signal objectSelect() {
  Signal s(1, 0.3);
  render(s, tone(0, 81, Timbre::Marimba, 0.4f, 0.07, 0.15));
  // A 10 ms burst of high noise gives the note a hard edge at its start.
  noise(s, 0, 0.01, 0.08f, sweep(4000, 4000), 1, Band::High, 0.001, 0.003, 31);
  return s;
}

Signal objectRotate() {
  Signal s(1, 0.5);
  // The cutoff climbs from 400 Hz to 1700 Hz at the middle and comes back, so the whoosh rises and
  // falls once.
  auto rise = [](double u) { return 400 + 1300 * std::sin(std::numbers::pi * u); };
  noise(s, 0, 0.38, 0.45f, rise, 1.6, Band::Band, 0.12, 0, 41);
  render(s, tone(0, 74, Timbre::Marimba, 0.12f, 0.05, 0.1));
  return s;
}

Signal plantComplete() {
  Signal s(1, 1.9);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    render(s, tone(0.09 * i, notes[i], Timbre::Bell, 0.22f, 0.45, 0.6));
  // A soft C major triad under the run of C, E, G and C, whose notes start 0.09 s apart.
  for (double m : {60.0, 64.0, 67.0}) {
    Note pad = tone(0, m, Timbre::Warm, 0.08f, 0.7, 0.6);
    pad.attack = 0.06;
    pad.release = 0.5;
    render(s, pad);
  }
  reverb(s, 0.35f, 0.75f);
  return s;
}

Signal plantGrow() {
  Signal s(1, 1.2);
  Note rise = tone(0, 60, Timbre::Warm, 0.25f, 0, 0.55);
  rise.attack = 0.12;
  rise.glide = 2;
  rise.release = 0.25;
  rise.vibratoHz = 6;
  rise.vibratoDepth = 0.008;
  render(s, rise);
  // C, D, E, G and A: five notes of the C major scale without a semitone between them, so they can
  // ring over each other.
  const double sparkle[] = {84, 86, 88, 91, 93};
  for (int i = 0; i < 5; ++i)
    render(s, tone(0.2 + 0.12 * i, sparkle[i], Timbre::Glass, 0.06f, 0.12, 0.15));
  reverb(s, 0.3f, 0.6f);
  return s;
}

Signal starCollect() {
  Signal s(1, 0.9);
  const double notes[] = {88, 91, 95, 100};
  for (int i = 0; i < 4; ++i)
    render(s, tone(0.05 * i, notes[i], Timbre::Glass, 0.2f, 0.22, 0.25));
  reverb(s, 0.3f, 0.6f);
  return s;
}

Signal starDie() {
  Signal s(1, 1.0);
  Note fall = tone(0, 69, Timbre::Warm, 0.3f, 0.45, 0.55);
  fall.attack = 0.02;
  fall.glide = 0.5;
  fall.release = 0.2;
  render(s, fall);
  noise(s, 0, 0.35, 0.12f, sweep(1500, 300), 0.7, Band::Low, 0.02, 0.12, 51);
  reverb(s, 0.25f, 0.6f);
  return s;
}

Signal starPick() {
  Signal s(1, 1.2);
  for (double m : {84.0, 88.0, 91.0}) {
    Note a = tone(0, m, Timbre::Bell, 0.14f, 0.4, 0.5);
    // Copied after a is complete, so the two differ in frequency alone. For the lowest note, near
    // 1047 Hz, the 0.3 percent gap beats about three times a second, and faster for the higher
    // ones.
    Note b = a;
    b.freq *= 1.003;  // a slow beat between the pair shimmers
    render(s, a);
    render(s, b);
  }
  render(s, tone(0.04, 96, Timbre::Glass, 0.06f, 0.3, 0.4));
  reverb(s, 0.3f, 0.65f);
  return s;
}

Signal stoneMove() {
  Signal s(1, 0.55);
  noise(s, 0, 0.45, 0.9f, sweep(260, 160), 0.8, Band::Low, 0.03, 0.2, 61);
  Note thud;
  thud.freq = 70;
  thud.glide = 0.8;
  thud.length = 0.2;
  thud.attack = 0.01;
  thud.decay = 0.15;
  thud.amp = 0.35f;
  render(s, thud);
  return s;
}

Signal woodBurnCrackle() {
  Signal s(1, 1.3);
  // A decay of 0 holds this low bed level from 0.25 s until its fade at 0.96 s, while the ticks
  // above it thin out.
  noise(s, 0, 1.2, 0.25f, sweep(700, 500), 0.7, Band::Low, 0.25, 0, 71);
  crackles(s, 0.05, 1.1, 60, 0.45f, 72);
  return s;
}

Signal woodBurnIgnite() {
  Signal s(1, 1.1);
  // The cutoff peaks at 2000 Hz when u is about 0.36 and is back at 200 Hz by 0.71. The min holds
  // it there; without it the sine would turn negative and ask for about -1500 Hz at the end.
  auto swell = [](double u) {
    return 200 + 1800 * std::sin(std::numbers::pi * std::min(1.0, u * 1.4));
  };
  noise(s, 0, 1.0, 0.7f, swell, 0.7, Band::Low, 0.15, 0.45, 81);
  render(s, tone(0, 45, Timbre::Sine, 0.12f, 0.4, 0.4));
  reverb(s, 0.2f, 0.5f);
  return s;
}

Signal woodMove() {
  Signal s(1, 0.5);
  noise(s, 0.01, 0.32, 0.6f, sweep(750, 600), 2.2, Band::Band, 0.04, 0, 91);
  // A slow flutter makes the slide sound like grain catching.
  for (size_t f = 0; f < s.frames(); ++f)
    s.at(f, 0) *= float(0.75 + 0.25 * std::sin(2 * std::numbers::pi * 13 * f / Signal::kRate));
  // Rendered after the flutter loop, which scales whatever is already in the buffer, so this knock
  // keeps its full level.
  render(s, tone(0, 55, Timbre::Marimba, 0.3f, 0.06, 0.1));
  return s;
}

Signal gameStart() {
  Signal s(1, 1.3);
  const double notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    render(s, tone(0.1 * i, notes[i], Timbre::Pluck, 0.25f, 0.25, 0.2));
  // Starts at 0.3 s, the next step of the 0.1 s run, and so lands on the beat as its top note.
  render(s, tone(0.3, 84, Timbre::Bell, 0.22f, 0.5, 0.5));
  reverb(s, 0.3f, 0.65f);
  return s;
}

Signal levelSuccess() {
  // Two channels, unlike the other effects here, so the pans below are heard: the run moves from
  // -0.3 to 0.3 and the chord spreads from -0.5 to 0.5.
  Signal s(2, 2.6);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    render(s, tone(0.12 * i, notes[i], Timbre::Pluck, 0.22f, 0.25, 0.2, -0.3f + 0.2f * i));
  for (double m : {72.0, 76.0, 79.0, 84.0}) {
    render(s, tone(0.55, m, Timbre::Bell, 0.12f, 0.9, 1.1, float(m - 78) / 12));
  }
  Note bass = tone(0.55, 48, Timbre::Warm, 0.2f, 0.8, 1.0);
  bass.attack = 0.02;
  render(s, bass);
  reverb(s, 0.35f, 0.75f);
  return s;
}

Signal uiClick() {
  Signal s(1, 0.12);
  render(s, tone(0, 88, Timbre::Marimba, 0.35f, 0.025, 0.05));
  noise(s, 0, 0.006, 0.05f, sweep(5000, 5000), 1, Band::High, 0.0008, 0.002, 101);
  return s;
}

// Pairs with buttonUp, which answers seven semitones higher, so press and release sound like a
// small rising step.
Signal buttonDown() {
  Signal s(1, 0.1);
  render(s, tone(0, 81, Timbre::Marimba, 0.3f, 0.022, 0.04));
  return s;
}

Signal buttonUp() {
  Signal s(1, 0.1);
  render(s, tone(0, 88, Timbre::Marimba, 0.3f, 0.025, 0.04));
  return s;
}

Signal dialogOpen() {
  Signal s(1, 0.6);
  noise(s, 0, 0.28, 0.25f, sweep(700, 3000), 1.4, Band::Band, 0.1, 0, 111);
  Note up = tone(0.08, 79, Timbre::Glass, 0.15f, 0.2, 0.15);
  up.glide = 1.12;
  render(s, up);
  reverb(s, 0.2f, 0.5f);
  return s;
}

// Mirrors dialogOpen: the noise sweeps the same range downwards, and the attack is half as long,
// so closing feels quicker.
Signal dialogClose() {
  Signal s(1, 0.6);
  noise(s, 0, 0.28, 0.25f, sweep(3000, 700), 1.4, Band::Band, 0.05, 0, 121);
  Note down = tone(0.05, 79, Timbre::Glass, 0.12f, 0.18, 0.15);
  down.glide = 0.89;
  render(s, down);
  reverb(s, 0.2f, 0.5f);
  return s;
}

}  // namespace tarsel::sfx
