#pragma once
// The phone's vibrator, reached through the Android bridge. Callers check
// the player's vibration setting themselves.

#include <cstdint>
#include <vector>

namespace ka {

class Vibration {
public:
    static void Vibrate();
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
    static bool HasVibrator() { return true; }
    static void Cancel();
    static bool isAndroid() { return true; }
};

} // namespace ka
