/*
 * Simulates a particle effect on the CPU. Awake seeds the generator and may start playback; each
 * Update then ages and moves the live particles, drops the expired ones and emits new ones while
 * playing. Particles are stored in world or local space depending on worldSpace, and emission,
 * gravity and WorldPositionOf must all agree on that choice. Size and colour are not stored but
 * computed from age on request.
 */
#include "platform/particles.h"

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace ka {

KA_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Field(v, "duration", duration);
    Field(v, "looping", looping);
    Field(v, "playOnAwake", playOnAwake);
    // Particles cost memory and a draw each: content keeps them to a budget.
    Field(v, "rateOverTime", rateOverTime, 0.0f, static_cast<float>(kMaxParticleBudget));
    Field(v, "burstCount", burstCount, 0, kMaxParticleBudget);
    Field(v, "maxParticles", maxParticles, 0, kMaxParticleBudget);
    Field(v, "shapeAngle", shapeAngle);
    Field(v, "shapeRadius", shapeRadius);
    Field(v, "worldSpace", worldSpace);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "startSize", startSize);
    Field(v, "endSize", endSize);
    Field(v, "startColor", startColor);
    Field(v, "endColor", endColor);
}

void ParticleSystem::RegisterMethods(MethodTable<ParticleSystem>& t) {
    t.Add("Play", &ParticleSystem::Play);
    t.Add("Stop", &ParticleSystem::Stop);
    t.Add("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
    // Copies of one effect would otherwise throw identical sprays.
    static uint32_t s_effects = 0;
    // The counter is shared by all effects and raised before use, so each Awake gets a different
    // seed.
    m_rng.seed(0x6b6e6f63u + 7919u * ++s_effects);
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Restarts the cycle and its emission debt but keeps particles that are already alive; Clear is
// what removes them.
void ParticleSystem::Play() {
    m_playing = true;
    m_cycleTime = 0;
    m_emitDebt = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

// Both ends are possible: the generator's minimum gives 0 and its maximum gives 1.
float ParticleSystem::Random01() {
    return static_cast<float>(m_rng() - m_rng.min()) /
           static_cast<float>(m_rng.max() - m_rng.min());
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    // The angle is measured from the axis: 0 gives a cosine of 1 and a straight jet, 90 a
    // hemisphere, 180 a full sphere.
    const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        // A direction uniform over the cone's cap around local +Z.
        const float cz = 1.0f - Random01() * (1.0f - cosMax);
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float phi = Random01() * 2.0f * kPi;
        const Vector3 local{sz * std::cos(phi), sz * std::sin(phi), cz};
        // The start offset lies along the direction of flight, so particles spread outward from
        // the origin.
        const Vector3 offset = local * (shapeRadius * Random01());
        Particle p;
        // The floor keeps age / lifetime in SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        if (worldSpace) {
            p.position = t.Position() + t.TransformDirection(offset);
            p.velocity = t.TransformDirection(local) * startSpeed;
        } else {
            p.position = offset;
            p.velocity = local * startSpeed;
        }
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity = Vector3::Down() * (9.81f * gravityModifier);
    // In local space, gravity still pulls world-down.
    const Vector3 g = worldSpace ? gravity : GetTransform().InverseTransformDirection(gravity);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees room under maxParticles for the new ones.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // A stopped system still gets this far, so its remaining particles finish their lives.
    if (!m_playing) return;
    m_cycleTime += dt;
    // The fraction of a particle is carried over. At rate 10 and dt 0.25 the debt is 2.5: two are
    // emitted and 0.5 stays for the next step.
    m_emitDebt += rateOverTime * dt;
    const int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (m_cycleTime >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles do not drift; the floor avoids fmod by zero, which
            // gives NaN. A step across several cycles fires one burst.
            m_cycleTime = std::fmod(m_cycleTime, std::max(duration, 1e-3f));
            if (burstCount > 0) Emit(burstCount);
        } else {
            m_playing = false;
        }
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Mathf::Lerp(startSize, endSize, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    return worldSpace ? p.position : GetTransform().TransformPoint(p.position);
}

} // namespace ka
