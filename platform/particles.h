#pragma once
// Particle effects: bursts and continuous trails of camera-facing dots.

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace ka {

/// One live particle. Positions are in world space, or relative to the
/// effect's transform when the effect simulates in local space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;      ///< scaled seconds since it was emitted
    float lifetime = 1; ///< scaled seconds it lives
};

/// Emits particles from its transform's position in a cone around its
/// forward: `burstCount` at the start of each cycle, and `rateOverTime` per
/// second throughout it (a trail when the object moves). Size and colour go
/// from their start to their end value over each particle's life. Runs on
/// scaled time: a paused game freezes its effects.
class ParticleSystem final : public Behaviour {
    KA_COMPONENT(ParticleSystem)
public:
    // Emission.
    float duration = 1.0f; ///< seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    float rateOverTime = 10.0f; ///< particles per second while playing
    int32_t burstCount = 0;     ///< particles at the start of each cycle
    int32_t maxParticles = 500;
    /// The most particles (and particles a second) content may ask for.
    static constexpr int32_t kMaxParticleBudget = 10000;
    /// Half-angle of the emission cone in degrees; 180 emits all around.
    float shapeAngle = 25.0f;
    /// Particles start up to this far from the centre.
    float shapeRadius = 0.0f;
    /// Particles stay where they were emitted when the effect moves.
    bool worldSpace = true;

    // Each particle.
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    /// Multiples of 9.81 units/s^2 pulling down.
    float gravityModifier = 0.0f;
    float startSize = 0.25f;
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<ParticleSystem>& t);

    /// Starts (or restarts) a cycle; particles already alive carry on.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    /// Playing or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// A live particle's size and colour from its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    /// Where a particle is drawn, in world space.
    Vector3 WorldPositionOf(const Particle& p) const;

    /// Advances the effect by `dt` scaled seconds (Update does this).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    float Random01();
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0;
    float m_emitDebt = 0; // fractional particles owed to rateOverTime
    std::minstd_rand m_rng{0x6b6e6f63u};
};

} // namespace ka
