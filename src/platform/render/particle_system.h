#pragma once
// A simple particle effect: sparks, dust, the ghost's death. Particles leave the object's position
// in a cone around its +Z, live for `startLifetime` seconds in world space, fall with `gravity` and
// fade from `startColor` to `endColor` while growing from `startSize` to `endSize`. Time is game time.
//
// Each system draws its own random numbers, never the runtime's generator: effects must not shift
// the draws that every peer makes alike.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace sh {

class Material;

class ParticleSystem : public Behaviour {
  SH_CLASS(ParticleSystem, Behaviour)

 public:
  struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
  };

  // Authored.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.f;        // seconds of emission per cycle
  float startLifetime = 2.f;
  float startSpeed = 1.f;
  float startSize = 0.1f;
  float endSize = 0.1f;
  Color startColor{1.f};
  Color endColor{1.f, 1.f, 1.f, 0.f};
  float emissionRate = 10.f;   // particles per second while emitting
  int burstCount = 0;          // particles at once when playing starts
  int maxParticles = 200;
  float gravity = 0.f;         // times 9.81 m/s^2, downwards
  float shapeAngle = 25.f;     // the cone's half angle, degrees
  float shapeRadius = 0.f;     // particles start within this radius of the origin
  Ref<Material> material;      // null: soft white dots
  int seed = 1;

  void Play();
  // Stops emitting; the particles out there live their lives. With `clear`, they go at once too.
  void Stop(bool clear = false);
  void Clear();
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  float elapsed_ = 0.f;
  float emitDebt_ = 0.f;
};

}  // namespace sh
