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

// Wind up, release, follow through.
void Throw(float t, PoseSink& s) {
    float arm;
    if (t < 0.2f)
        arm = -90 * (t / 0.2f);
    else if (t < 0.3f)
        arm = -90 + 130 * ((t - 0.2f) / 0.1f);
    else
        arm = 40 * (1 - std::min((t - 0.3f) / 0.2f, 1.0f));
    s.Bone("RightArm", {}, {arm, 0, 0});
    s.Bone("Spine", {}, {0, arm * 0.15f, 0});
}

// A cold shiver: quick small rolls of spine and head.
void Shiver(float t, PoseSink& s) {
    s.Bone("Spine", {0.005f * Wave(t, 0.125f), 0, 0}, {0, 0, 3 * Wave(t, 0.125f)});
    s.Bone("Head", {}, {0, 0, 4 * Wave(t, 0.125f, 1)});
}

constexpr std::array<ProceduralClip, 4> kClips{{
    {"Idle", 2.0f, kSpineHead, Idle},
    {"HitReaction", 0.6f, kSpineHead, HitReaction},
    {"Throw", 0.5f, kThrowBones, Throw},
    {"Shiver", 0.25f, kSpineHead, Shiver},
}};

} // namespace

const ProceduralClip* FindProceduralClip(std::string_view name) {
    for (const ProceduralClip& c : kClips)
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace ka
