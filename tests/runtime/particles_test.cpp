/*
 * Plays a ParticleSystem on a bare GameObject through engine frames of 1/60 s and checks how many
 * particles live and where, how big and what colour they are. Effect builds the system with a 0.5
 * s lifetime, a test then tunes its public fields, and Engine::Run moves time on before the
 * particles are read. The expected values are plain arithmetic on elapsed time against that
 * lifetime.
 */
#include "platform/engine.h"
#include "platform/particles.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticlesTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& go = GameObject::Create("fx");

    // The fields are filled in before Attach, so playOnAwake already has its value when the
    // component joins the object.
    ParticleSystem& Effect(bool playOnAwake) {
        auto c = std::make_unique<ParticleSystem>();
        c->playOnAwake = playOnAwake;
        c->startLifetime = 0.5f;
        c->startSpeed = 2;
        return static_cast<ParticleSystem&>(go.Attach(std::move(c)));
    }
};

TEST_F(ParticlesTest, BurstLivesItsLifetimeAndFadesOverIt) {
    ParticleSystem& ps = Effect(false);
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.burstCount = 12;
    ps.startSize = 1;
    ps.endSize = 0;
    ps.startColor = Color(1, 0, 0, 1);
    ps.endColor = Color(0, 0, 1, 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    EXPECT_EQ(ps.Particles().size(), 12u) << "a burst comes out at once";
    // 0.25 s is half of the 0.5 s lifetime, so size 1 to 0, alpha 1 to 0 and blue 0 to 1 should
    // each read about 0.5. The 0.1 s emission cycle is over by now, yet the 12 particles must
    // outlive it.
    engine.Run(0.25f, kDt);
    ASSERT_EQ(ps.Particles().size(), 12u);
    const Particle& p = ps.Particles().front();
    EXPECT_NEAR(ps.SizeOf(p), 0.5f, 0.05f);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.05f);
    EXPECT_NEAR(ps.ColorOf(p).b, 0.5f, 0.05f);
    EXPECT_NEAR(ps.WorldPositionOf(p).Magnitude(), 2 * 0.25f, 0.05f) << "moving at startSpeed";

    engine.Run(0.3f, kDt);
    EXPECT_TRUE(ps.Particles().empty()) << "gone after startLifetime";
    EXPECT_FALSE(ps.IsPlaying()) << "a non-looping cycle ends by itself";
}

TEST_F(ParticlesTest, TrailEmitsAtItsRateStaysBehindWhenMovedAndStopLetsItFinish) {
    ParticleSystem& ps = Effect(true);
    ps.rateOverTime = 60;
    ps.startSpeed = 0;
    EXPECT_TRUE(ps.IsPlaying()) << "plays on awake";

    engine.Run(0.25f, kDt);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 15.0, 1.0);
    // Kept by value, because the list changes as the engine runs. The first particle is at most
    // 0.35 s old at the comparison below, so it is still the front one.
    const Vector3 firstDrop = ps.WorldPositionOf(ps.Particles().front());
    go.GetTransform().SetPosition({5, 0, 0});
    engine.Run(0.1f, kDt);
    EXPECT_EQ(ps.WorldPositionOf(ps.Particles().front()), firstDrop)
        << "world-space particles stay where they were emitted";
    EXPECT_EQ(ps.WorldPositionOf(ps.Particles().back()), Vector3(5, 0, 0));

    ps.Stop();
    const std::size_t live = ps.Particles().size();
    // Stopped at 0.35 s and read at 0.55 s: particles from the first 0.05 s have died, while the
    // newest are about 0.2 s old. The next 0.5 s outlasts those too.
    engine.Run(0.2f, kDt);
    EXPECT_LT(ps.Particles().size(), live) << "no new ones; old ones keep dying";
    EXPECT_TRUE(ps.IsAlive());
    engine.Run(0.5f, kDt);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticlesTest, StartsAndStopsByNameAndFreezesWithGameTime) {
    ParticleSystem& ps = Effect(false);
    ps.rateOverTime = 60;
    ASSERT_TRUE(ps.CallMethod("Play"));
    // The time scale is static state, so it has to go back to 1 before the second run can emit.
    Time::SetTimeScale(0);
    engine.Run(0.2f, kDt);
    EXPECT_TRUE(ps.Particles().empty()) << "a paused game emits nothing";
    Time::SetTimeScale(1);
    engine.Run(0.2f, kDt);
    EXPECT_FALSE(ps.Particles().empty());
    ASSERT_TRUE(ps.CallMethod("Stop"));
    EXPECT_FALSE(ps.IsPlaying());
}

} // namespace
} // namespace ka
