#include "runtime/animation/procedural_clips.h"

#include <array>
#include <cmath>

namespace ka {
namespace {

constexpr std::array<std::string_view, 2> kSpineHead{"Spine", "Head"};
constexpr std::array<std::string_view, 2> kThrowBones{"Spine", "RightArm"};

float Wave(float t, float period, float phase = 0) {
    return std::sin(2 * kPi * t / period + phase);
}

// A slow breath: the spine rises and leans a little, the head counters it.
void Idle(float t, PoseSink& s) {
    s.Bone("Spine", {0, 0.02f * Wave(t, 2), 0}, {2 * Wave(t, 2), 0, 0});
    s.Bone("Head", {}, {-1.5f * Wave(t, 2, 0.5f), 0, 0});
}

// Knocked back and recovering: one swing back and forth over the clip.
void HitReaction(float t, PoseSink& s) {
    const float k = std::sin(kPi * std::min(t / 0.6f, 1.0f));
    s.Bone("Spine", {0, 0, -0.05f * k}, {-25 * k, 0, 0});
    s.Bone("Head", {}, {-15 * k, 0, 0});
}

// A bow held in front of the camera, loosing a shot: a short kick back and
// up as the string goes, eased back to the aim. It stays close to where it
// was held (a whole-arm swing would sweep the bow through the scenery).
void Throw(float t, PoseSink& s) {
    constexpr float kKick = 0.06f, kBack = 0.3f;
    const float k = t < kKick ? t / kKick : 1 - std::min((t - kKick) / kBack, 1.0f);
    const float eased = k * k * (3 - 2 * k);
    s.Bone("RightArm", {0, 0.02f * eased, -0.14f * eased}, {-4 * eased, 0, 0});
    s.Bone("Spine", {}, {});
}

// The bow at rest: held still at its aim, so it does not wander between
// shots.
void Hold(float, PoseSink& s) {
    s.Bone("RightArm", {}, {});
    s.Bone("Spine", {}, {});
}

// A cold shiver: quick small rolls of spine and head.
void Shiver(float t, PoseSink& s) {
    s.Bone("Spine", {0.005f * Wave(t, 0.125f), 0, 0}, {0, 0, 3 * Wave(t, 0.125f)});
    s.Bone("Head", {}, {0, 0, 4 * Wave(t, 0.125f, 1)});
}

constexpr std::array<ProceduralClip, 5> kClips{{
    {"Idle", 2.0f, kSpineHead, Idle},
    {"HitReaction", 0.6f, kSpineHead, HitReaction},
    {"Throw", 0.4f, kThrowBones, Throw},
    {"Hold", 1.0f, kThrowBones, Hold},
    {"Shiver", 0.25f, kSpineHead, Shiver},
}};

} // namespace

const ProceduralClip* FindProceduralClip(std::string_view name) {
    for (const ProceduralClip& c : kClips)
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace ka
