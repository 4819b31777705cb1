/*
 * Draws share the one generator in EngineCore, so a seed fixes the sequence that follows and an
 * extra draw anywhere shifts later results.
 */
#include "platform/random.h"

#include "runtime/engine_core.h"

namespace ka {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns its lower end without using a draw. Otherwise Range(0, 3) picks from
    // 0, 1 and 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive,
                                              maxExclusive - 1)(EngineCore::Get().random);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(EngineCore::Get().random);
}

void Random::InitState(uint64_t seed) {
    EngineCore::Get().random.seed(seed);
}

} // namespace ka
