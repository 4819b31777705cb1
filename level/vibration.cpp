#include "level/vibration.h"

#include "platform/android.h"
#include "platform/services.h"

#include <memory>

namespace ka {
namespace {

// Looked up on first use, and again once the host it came from is gone or
// replaced (a new engine, a test's own host). The host is held only weakly,
// so the cache keeps no engine's services alive.
const AndroidJavaObject& Vibrator() {
    static AndroidJavaObject vibrator;
    static std::weak_ptr<AndroidHost> from;
    const std::shared_ptr<AndroidHost> host =
        HasServiceRegistry() ? Services().Share<AndroidHost>() : nullptr;
    const bool sameHost =
        host && !from.expired() && !from.owner_before(host) && !host.owner_before(from);
    if (!sameHost) {
        from = host;
        vibrator = AndroidJavaObject();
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
