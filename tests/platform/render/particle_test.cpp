// Particle effects stepped with fixed frames: emission, lifetimes, the cap, play and stop.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/particle_system.h"

namespace sh {
namespace {

constexpr float kFrame = 0.02f;  // 50 frames per second: counts come out whole

class Particles : public ::testing::Test {
 protected:
  // A system made on an inactive object, so it wakes with these settings.
  ParticleSystem& Make(int burst, float rate, float lifetime, int max = 1000, bool playOnAwake = true) {
    GameObject& g = runtime_.ActiveScene().CreateGameObject("Sparks");
    g.SetActive(false);
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.burstCount = burst;
    ps.emissionRate = rate;
    ps.startLifetime = lifetime;
    ps.maxParticles = max;
    ps.playOnAwake = playOnAwake;
    g.SetActive(true);
    return ps;
  }
  void Run(int frames) { runtime_.Run(frames, kFrame); }
  Runtime runtime_{"particles"};
};

TEST_F(Particles, ABurstThenASteadyStreamThatLivesItsLifetime) {
  ParticleSystem& ps = Make(10, 50.f, 0.99f);  // just under a second: no frame sits on the edge
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(ps.ParticleCount(), 10) << "the burst at once";
  Run(10);  // 0.2 s at 50 a second
  EXPECT_EQ(ps.ParticleCount(), 20);
  Run(45);  // 1.1 s: the burst has died, the stream holds a second's worth
  EXPECT_EQ(ps.ParticleCount(), 50);
  for (const ParticleSystem::Particle& p : ps.Particles()) EXPECT_LT(p.age, 1.f);
}

TEST_F(Particles, StopLetsTheLivingFinishAndClearTakesThemAtOnce) {
  ParticleSystem& ps = Make(0, 50.f, 0.5f);
  Run(20);
  ASSERT_EQ(ps.ParticleCount(), 20);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  Run(5);
  EXPECT_GT(ps.ParticleCount(), 0) << "still flying";
  EXPECT_TRUE(ps.IsAlive());
  Run(25);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  ps.Play();
  Run(10);
  ps.Stop(true);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(Particles, TheCapAndTheDurationHoldEmissionBack) {
  ParticleSystem& capped = Make(500, 100.f, 5.f, 40);
  EXPECT_EQ(capped.ParticleCount(), 40);
  Run(10);
  EXPECT_EQ(capped.ParticleCount(), 40);

  ParticleSystem& once = Make(0, 50.f, 10.f, 1000);
  once.looping = false;
  once.duration = 0.99f;
  Run(100);  // two seconds
  EXPECT_FALSE(once.IsPlaying()) << "one cycle of a second, then done";
  EXPECT_EQ(once.ParticleCount(), 50);

  ParticleSystem& idle = Make(5, 10.f, 1.f, 100, false);
  Run(10);
  EXPECT_EQ(idle.ParticleCount(), 0) << "waits for Play";
}

TEST_F(Particles, TheyMoveAwayAndFallAndNeverDrawOnTheRuntimesGenerator) {
  Runtime other("twin");
  const std::uint32_t expected = [&] {
    other.Random().InitState(7);
    return other.Random().NextUInt();
  }();
  runtime_.Random().InitState(7);
  ParticleSystem& ps = Make(20, 0.f, 10.f);
  ps.gravity = 1.f;
  ps.startSpeed = 2.f;
  Run(25);  // half a second
  for (const ParticleSystem::Particle& p : ps.Particles()) {
    EXPECT_GT(p.position.z, 0.2f) << "out along +Z";
    EXPECT_LT(p.velocity.y, -4.f) << "falling";
  }
  EXPECT_EQ(runtime_.Random().NextUInt(), expected) << "the game's random draws are untouched";
  EXPECT_FLOAT_EQ(ps.SizeAt(ParticleSystem::Particle{{}, {}, 0.f, 1.f}), ps.startSize);
  EXPECT_EQ(ps.ColorAt(ParticleSystem::Particle{{}, {}, 1.f, 1.f}), ps.endColor);
}

}  // namespace
}  // namespace sh
