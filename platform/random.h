#pragma once
// The game's random numbers: one seedable generator per engine, so a seeded
// test or bot run repeats exactly. Main thread only.

#include <cstdint>

namespace ka {

class Random {
public:
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
    static void InitState(uint64_t seed);
};

} // namespace ka
