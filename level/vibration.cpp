#include "level/vibration.h"

#include "platform/android.h"

namespace ka {
namespace {

// Set up on first use, and again when a different host is installed (a new
// run of the app on the desktop, or a test).
const AndroidJavaObject& Vibrator() {
    static AndroidJavaObject vibrator;
    static uint64_t generation = 0;
    if (generation != AndroidHost::Generation()) {
        generation = AndroidHost::Generation();
        AndroidJavaObject activity = AndroidJavaClass(std::string(kAndroidPlayerClass))
                                         .GetStatic<AndroidJavaObject>("currentActivity");
        vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
    }
    return vibrator;
}

} // namespace

void Vibration::Vibrate() {
    Vibrator().Call("vibrate");
}

void Vibration::Vibrate(int64_t milliseconds) {
    Vibrator().Call("vibrate", milliseconds);
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    Vibrator().Call("vibrate", pattern, repeat);
}

void Vibration::Cancel() {
    Vibrator().Call("cancel");
}

} // namespace ka
