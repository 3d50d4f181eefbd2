#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class EmitShape { Sphere, Cone, Point };

struct ParticleSettings {
  // Particles per second while emitting.
  float rate = 10;
  // Particles emitted at once at the start of every cycle.
  int burst = 0;
  // Seconds each particle lives.
  float lifetime = 1;
  // Seconds of one emission cycle; a looping system starts a new one after it.
  float duration = 1;
  // World units per second, picked uniformly per particle.
  Vec2 speed{1, 1};
  // World units across at birth and at death.
  Vec2 size{0.1f, 0.1f};
  Color startColor = Color::white();
  Color endColor = Color::white().withAlpha(0);
  // World units per second², added to y velocity (negative falls).
  float gravity = 0;
  EmitShape shape = EmitShape::Sphere;
  // Cone: half-angle in degrees around the node's forward (+z).
  float spread = 25;
  bool loop = true;
  bool playOnAwake = true;
  int maxParticles = 256;
  // Equal seeds give equal particles.
  uint32_t seed = 1;
};

// A scene service a process that never draws (the solver's) sets: particles,
// which only the renderer reads, are then not moved at all.
struct UndrawnScene {};

// Emits and moves particles in world space. It advances in its per-frame call
// by the scene clock's frame time (scaled time, so pausing the game pauses it)
// when the scene has a Clock service; tests and tools call simulate() instead.
// The simulation needs no GL: the renderer only reads particles().
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  explicit ParticleSystem(ParticleSettings settings = {});

  const ParticleSettings& settings() const { return settings_; }
  void setSettings(const ParticleSettings& settings);

  // Starts a new cycle (emitting its burst at the next step).
  void play();
  // Stops emitting; living particles finish their lives.
  void stop();
  // Stops and removes every particle.
  void clear();
  // n particles now, at the node's current placement.
  void emit(int n);
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int aliveCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `seconds` (ignored when not positive or not finite).
  void simulate(float seconds);

  // Colour and size of a particle at its age.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void spawn(Vec3 origin, Quat rotation);
  float uniform(float a, float b);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool emitting_ = false;
  bool burstPending_ = false;
  bool awoken_ = false;
  float cycleTime_ = 0;
  // Fraction of a particle owed by the rate, carried between steps.
  float rateCarry_ = 0;
};

}  // namespace engine
