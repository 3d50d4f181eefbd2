#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

ParticleSystem::ParticleSystem(ParticleSettings settings) : random_(settings.seed) {
  setSettings(settings);
}

void ParticleSystem::setSettings(const ParticleSettings& settings) {
  settings_ = settings;
  settings_.rate = std::max(0.0f, settings_.rate);
  settings_.burst = std::max(0, settings_.burst);
  settings_.lifetime = std::max(0.0f, settings_.lifetime);
  // Kept above zero because simulate() walks through time cycle by cycle and needs a cycle of some
  // length to advance.
  settings_.duration = std::max(0.01f, settings_.duration);
  settings_.maxParticles = std::clamp(settings_.maxParticles, 0, 100000);
  // Restarts the random sequence. Living particles stay, but take their colour and size from the
  // new settings.
  random_.seed(settings_.seed);
}

void ParticleSystem::play() {
  emitting_ = true;
  burstPending_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::stop() {
  emitting_ = false;
  burstPending_ = false;
}

void ParticleSystem::clear() {
  stop();
  particles_.clear();
}

void ParticleSystem::onEnable() {
  // Only the first enable can start play, so enabling again later leaves a stopped system stopped.
  if (!awoken_) {
    awoken_ = true;
    if (settings_.playOnAwake) play();
  }
}

void ParticleSystem::onUpdate() {
  if (scene().service<UndrawnScene>()) return;
  if (const Clock* clock = scene().service<Clock>()) simulate(clock->deltaTime());
}

float ParticleSystem::uniform(float a, float b) {
  // Equal bounds return here without drawing from the generator.
  if (!(b > a)) return a;
  return std::uniform_real_distribution<float>(a, b)(random_);
}

void ParticleSystem::spawn(Vec3 origin, Quat rotation) {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  Vec3 direction;
  switch (settings_.shape) {
    case EmitShape::Point:
      direction = rotation.rotate(Vec3::forward());
      break;
    case EmitShape::Cone: {
      const float half = std::clamp(settings_.spread, 0.0f, 180.0f) * kDegToRad;
      // Uniform over the cap of the cone.
      const float cosMin = std::cos(half);
      // Equal steps in z cover equal areas of a sphere, so z is drawn evenly, not the angle. A
      // spread of 25 gives z from about 0.906 to 1; a spread of 0 gives 1, straight ahead.
      const float z = uniform(cosMin, 1);
      const float phi = uniform(0, 2 * 3.14159265f);
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = rotation.rotate({r * std::cos(phi), r * std::sin(phi), z});
      break;
    }
    case EmitShape::Sphere: {
      const float z = uniform(-1, 1);
      const float phi = uniform(0, 2 * 3.14159265f);
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {r * std::cos(phi), r * std::sin(phi), z};
      break;
    }
  }
  Particle p;
  p.position = origin;
  p.velocity = direction * uniform(std::min(settings_.speed.x, settings_.speed.y),
                                   std::max(settings_.speed.x, settings_.speed.y));
  p.lifetime = settings_.lifetime;
  particles_.push_back(p);
}

void ParticleSystem::emit(int n) {
  const Vec3 origin = node() ? node()->position() : Vec3{};
  const Quat rotation = node() ? node()->rotation() : Quat{};
  for (int i = 0; i < n; ++i)
    spawn(origin, rotation);
}

void ParticleSystem::simulate(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // Age and move what lives, dropping what has had its time.
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y += settings_.gravity * seconds;
    p.position += p.velocity * seconds;
  }
  // Comes before emission so that the dead free their places under maxParticles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!emitting_) return;

  if (burstPending_) {
    burstPending_ = false;
    emit(settings_.burst);
  }
  // Emit by rate until the cycle ends; a looping system carries the
  // overshoot into the next cycle so emission does not drift.
  float left = seconds;
  while (emitting_ && left > 0) {
    // Cut at the cycle's end, so one long step can cross several cycles and emit the burst of
    // each.
    const float step = std::min(left, settings_.duration - cycleTime_);
    rateCarry_ += settings_.rate * step;
    // At rate 10 and steps of 0.016 s the carry grows by 0.16: six steps emit nothing, the seventh
    // reaches 1.12, emits one and keeps 0.12.
    const int whole = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(whole);
    emit(whole);
    cycleTime_ += step;
    left -= step;
    if (cycleTime_ >= settings_.duration) {
      if (settings_.loop) {
        cycleTime_ -= settings_.duration;
        emit(settings_.burst);
      } else {
        emitting_ = false;
      }
    }
  }
}

Color ParticleSystem::colorOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return Color::lerp(settings_.startColor, settings_.endColor, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return settings_.size.x + (settings_.size.y - settings_.size.x) * t;
}

}  // namespace engine
