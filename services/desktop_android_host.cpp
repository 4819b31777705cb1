/*
 * Answers the few Java calls that lead to the vibrator and records them instead of vibrating. A
 * caller gets the activity from GetStatic, asks it for the vibrator service and calls methods on
 * the handle it receives; Call routes by handle to CallActivity or CallVibrator. A request outside
 * this path logs a warning and returns an empty value.
 */
#include "services/desktop_android_host.h"

#include "platform/log.h"

namespace ka {
namespace {

constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr std::string_view kVibratorClass = "android.os.Vibrator";

std::string Describe(std::string_view className, std::string_view method) {
    return std::string(className) + "." + std::string(method);
}

} // namespace

DesktopAndroidHost::DesktopAndroidHost()
    : m_activity(std::make_shared<JavaObjectHandle>(std::string(kActivityClass))),
      m_vibrator(std::make_shared<JavaObjectHandle>(std::string(kVibratorClass))) {}

JavaValue DesktopAndroidHost::GetStatic(std::string_view className, std::string_view field) {
    if (className == kAndroidPlayerClass && field == "currentActivity")
        return AndroidJavaObject(m_activity);
    Log::Warning("android", "desktop host: no static " + Describe(className, field));
    return {};
}

JavaValue DesktopAndroidHost::CallStatic(std::string_view className, std::string_view method,
                                         std::span<const JavaValue>) {
    Log::Warning("android", "desktop host: no static method " + Describe(className, method));
    return {};
}

JavaValue DesktopAndroidHost::Call(JavaObjectHandle& object, std::string_view method,
                                   std::span<const JavaValue> args) {
    // Objects are told apart by identity, not class name: another handle naming the same class
    // would end at the warning below.
    if (&object == m_activity.get()) return CallActivity(method, args);
    if (&object == m_vibrator.get()) return CallVibrator(method, args);
    Log::Warning("android", "desktop host: no method " + Describe(object.className, method));
    return {};
}

JavaValue DesktopAndroidHost::CallActivity(std::string_view method,
                                           std::span<const JavaValue> args) {
    if (method == "getSystemService" && args.size() == 1) {
        if (const auto* name = std::get_if<std::string>(&args[0]); name && *name == "vibrator")
            return AndroidJavaObject(m_vibrator);
    }
    Log::Warning("android", "desktop host: activity cannot answer " + std::string(method));
    return {};
}

JavaValue DesktopAndroidHost::CallVibrator(std::string_view method,
                                           std::span<const JavaValue> args) {
    // The argument count and the exact types held pick the overload. A single int32_t, for
    // example, does not match the int64_t duration and falls through to the warning.
    if (method == "vibrate") {
        if (args.empty()) {
            // A repeat of -1 marks a call without repetition, here and in the duration and cancel
            // records.
            Record({VibratorCall::Kind::Default, kDefaultVibrationMs, {}, -1});
            return {};
        }
        if (args.size() == 1) {
            if (const auto* ms = std::get_if<int64_t>(&args[0])) {
                Record({VibratorCall::Kind::Duration, *ms, {}, -1});
                return {};
            }
        }
        if (args.size() == 2) {
            const auto* pattern = std::get_if<std::vector<int64_t>>(&args[0]);
            const auto* repeat = std::get_if<int32_t>(&args[1]);
            if (pattern && repeat) {
                int64_t total = 0;
                // Entries alternate between pause and vibration, beginning with a pause, so only
                // odd indices count: {0, 100, 50, 200} gives 100 + 200 = 300. An empty or
                // one-entry pattern gives 0. The total covers one pass, whatever the repeat index.
                for (std::size_t i = 1; i < pattern->size(); i += 2)
                    total += (*pattern)[i];
                Record({VibratorCall::Kind::Pattern, total, *pattern, *repeat});
                return {};
            }
        }
    } else if (method == "cancel" && args.empty()) {
        Record({VibratorCall::Kind::Cancel, 0, {}, -1});
        return {};
    }
    Log::Warning("android", "desktop host: vibrator has no " + std::string(method) +
                                " taking these arguments");
    return {};
}

void DesktopAndroidHost::Record(VibratorCall call) {
    // Drops the oldest call before adding the new one, so the record stops growing at
    // kMaxRecorded.
    if (m_vibratorCalls.size() >= kMaxRecorded) m_vibratorCalls.erase(m_vibratorCalls.begin());
    m_vibratorCalls.push_back(std::move(call));
    if (m_listener) m_listener(m_vibratorCalls.back());
}

} // namespace ka
