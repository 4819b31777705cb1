/*
 * Turns linear progress from 0 to 1 into eased progress. Evaluate clamps the input, picks a curve
 * and is the entry point for the helpers above it. Curves are mainly written in their In form,
 * with Out and InOut derived by reflection; bounce starts from its Out form instead, and elastic
 * spells out both. Back and elastic results may leave the range 0 to 1.
 */
#include "platform/ease.h"

#include "platform/math.h"

#include <cmath>

namespace ka {
namespace {

// The classic Penner curves; the overshoot and period constants are the
// customary ones, so the motion reads as designers expect.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float OutBounce(float t) {
    // Four parabolas of equal steepness, each shifted to its own low point and raised so that
    // neighbours meet at 1. For t = 0.5 the second applies: 0.5 - 0.5455 = -0.0455, giving 0.0156
    // + 0.75 = 0.7656.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The ends are returned outright, as the formula gives about -0.0005 at t = 0 rather than 0.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A quarter-period shift puts a crest of the sine at t = 1, so the curve arrives at 1.
    const float s = kElasticPeriod / 4;
    const float p = t - 1;
    return -std::pow(2.0f, 10 * p) * std::sin((p - s) * (2 * kPi) / kElasticPeriod);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float s = kElasticPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

// Builds InOut from In: the first half runs In at double speed, the second
// half mirrors it.
template <class F> float InOut(F in, float t) {
    // With InQuad, 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}
template <class F> float Out(F in, float t) {
    // Reflects the curve in both time and value: InQuad at 0.25 becomes 1 - 0.75 * 0.75 = 0.4375.
    return 1 - in(1 - t);
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InExpo(float t) {
    // The power alone would start at 2^-10, about 0.001, and make a small jump at the beginning.
    return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
}
float InCirc(float t) {
    // The floor of 0 keeps the square root from seeing a negative number, which would give NaN.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float InBack(float t) {
    // Pulls back before moving forward: t = 0.5 gives 0.25 * (1.3508 - 1.7016), about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    if (t >= 1) return 1; // exact end for every curve, however it rounds
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return InSine(t);
    case Ease::OutSine:
        return Out(InSine, t);
    case Ease::InOutSine:
        return InOut(InSine, t);
    case Ease::InQuad:
        return InQuad(t);
    case Ease::OutQuad:
        return Out(InQuad, t);
    case Ease::InOutQuad:
        return InOut(InQuad, t);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return Out(InCubic, t);
    case Ease::InOutCubic:
        return InOut(InCubic, t);
    case Ease::InQuart:
        return InQuart(t);
    case Ease::OutQuart:
        return Out(InQuart, t);
    case Ease::InOutQuart:
        return InOut(InQuart, t);
    case Ease::InQuint:
        return InQuint(t);
    case Ease::OutQuint:
        return Out(InQuint, t);
    case Ease::InOutQuint:
        return InOut(InQuint, t);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return Out(InExpo, t);
    case Ease::InOutExpo:
        return InOut(InExpo, t);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return Out(InCirc, t);
    case Ease::InOutCirc:
        return InOut(InCirc, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOut(InElastic, t);
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return Out(InBack, t);
    case Ease::InOutBack:
        return InOut(InBack, t);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(InBounce, t);
    }
    // Reached only by a value that matches no case, which then behaves as linear.
    return t;
}

} // namespace ka
