/*
 * Simulates particles on the CPU in world space. Play starts a run and emits the first burst;
 * Update then moves and ages the living particles, removes the expired ones and emits what the
 * rate and loops call for. Emit is the one place where particles are made, so the limit and the
 * random spread apply to bursts and steady emission alike. SizeAt and ColorAt derive a particle's
 * look from its age, so nothing but motion and age is stored per particle.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace sh {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Awake() {
  // Seeding comes before Play, whose burst draws random numbers at once; the other way round the
  // first particles would not follow `seed`.
  random_.InitState(static_cast<std::uint32_t>(seed));
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void ParticleSystem::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

void ParticleSystem::Play() {
  // Playing again during a run does nothing; to restart, call Stop first.
  if (playing_) return;
  playing_ = true;
  elapsed_ = 0.f;
  emitDebt_ = 0.f;
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  // Only emission ends here. Unless cleared, living particles go on moving in Update until their
  // lifetime is over.
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::SizeAt(const Particle& p) const {
  // Age over lifetime runs from 0 to 1, and a lifetime of zero counts as the end. With sizes 1 and
  // 3, a particle of age 1 s in a lifetime of 4 s has size 1.5.
  return math::Lerp(startSize, endSize, p.lifetime > 0.f ? p.age / p.lifetime : 1.f);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  return math::Lerp(startColor, endColor, p.lifetime > 0.f ? p.age / p.lifetime : 1.f);
}

void ParticleSystem::Emit(int count) {
  const Transform& t = GetTransform();
  const glm::vec3 origin = t.Position();
  const glm::quat rotation = t.Rotation();
  // Drawing the cosine evenly between this and 1 gives equal areas of the cap equal chances; an
  // evenly drawn angle would crowd the axis. At 60 degrees the cosine lies between 0.5 and 1, at 0
  // all go straight ahead, and 180 covers the full sphere.
  const float cosMax = std::cos(glm::radians(math::Clamp(shapeAngle, 0.f, 180.f)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Directions spread evenly over the cone's cap around +Z.
    const float cosTheta = 1.f - random_.Value() * (1.f - cosMax);
    // Rounding can push the difference slightly below zero, where the square root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random_.Value() * glm::two_pi<float>();
    const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const glm::vec2 disc = random_.InsideUnitCircle() * shapeRadius;
    Particle p;
    // Position and velocity are fixed in world space at birth, so particles already out do not
    // follow the object when it moves or turns.
    p.position = origin + rotation * glm::vec3(disc, 0.f);
    p.velocity = rotation * direction * startSpeed;
    // The minimum of 1 ms keeps authored zero or negative lifetimes from reaching the division by
    // lifetime.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = GetRuntime().Time().DeltaTime();
  // Living particles move before new ones are emitted, so a new particle is first seen at its
  // starting point with age 0.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * kGravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  elapsed_ += dt;
  emitDebt_ += std::max(emissionRate, 0.f) * dt;
  // The whole part is emitted and the fraction carried over, so the rate holds at any frame rate.
  // At 10 per second and steps of 0.25 s, 2.5 are owed: 2 come out now and, with the 0.5 left, 3
  // next time. Particles refused by the limit are not owed again.
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
  if (elapsed_ >= duration) {
    if (looping) {
      // Subtracting keeps the overshoot, so loops do not drift: with a duration of 5, an elapsed
      // time of 5.02 continues at 0.02. At most one loop ends per update.
      elapsed_ -= duration;
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

SH_DESCRIBE(ParticleSystem) {
  d.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("material", &ParticleSystem::material)
      .Field("seed", &ParticleSystem::seed);
}

}  // namespace sh
