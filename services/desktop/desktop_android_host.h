#pragma once
// The Android host of the desktop: answers the Java calls the game makes
// (the activity, its "vibrator" and "activity" services, the memory info,
// the advertising id of the outside monetisation library) and records the
// vibrations so that tests and the screen can show what a phone would have
// done.

#include "platform/android.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace ka {

/// One call that reached the desktop vibrator.
struct VibratorCall {
    enum class Kind { Duration, Default, Pattern, Cancel };
    Kind kind;
    int64_t milliseconds = 0;     ///< Duration: as asked; Default: the default length
    std::vector<int64_t> pattern; ///< Pattern: off/on lengths in ms
    int32_t repeat = -1;          ///< Pattern: index to repeat from, -1 for none
};

class DesktopAndroidHost final : public AndroidHost {
public:
    /// What vibrate() with no argument lasts, as phones default it.
    static constexpr int64_t kDefaultVibrationMs = 300;

    /// The advertising id is made once per install and kept in
    /// `dataDirectory`; with none, it lasts as long as the host.
    explicit DesktopAndroidHost(std::filesystem::path dataDirectory = {});

    static constexpr const char* kAdvertisingIdFile = "advertising_id";
    /// Where the memory figures are read; /proc/meminfo unless a test says.
    void SetMemInfoFile(std::filesystem::path file) { m_memInfoFile = std::move(file); }

    JavaValue GetStatic(std::string_view className, std::string_view field) override;
    JavaValue CallStatic(std::string_view className, std::string_view method,
                         std::span<const JavaValue> args) override;
    JavaValue Call(JavaObjectHandle& object, std::string_view method,
                   std::span<const JavaValue> args) override;
    JavaValue GetField(JavaObjectHandle& object, std::string_view field) override;
    JavaValue NewObject(std::string_view className, std::span<const JavaValue> args) override;

    /// The last calls, oldest first; bounded, so a long run does not grow.
    const std::vector<VibratorCall>& VibratorCalls() const { return m_vibratorCalls; }
    static constexpr std::size_t kMaxRecorded = 256;
    /// Called for every vibrator call (the window shows a shake cue).
    void SetVibratorListener(std::function<void(const VibratorCall&)> listener) {
        m_listener = std::move(listener);
    }

private:
    JavaValue CallVibrator(std::string_view method, std::span<const JavaValue> args);
    JavaValue CallActivity(std::string_view method, std::span<const JavaValue> args);
    void Record(VibratorCall call);
    JavaValue AdvertisingId(std::span<const JavaValue> args);
    JavaValue FillMemoryInfo(std::span<const JavaValue> args);

    std::filesystem::path m_dataDirectory;
    std::filesystem::path m_memInfoFile = "/proc/meminfo";
    std::string m_advertisingId;
    std::shared_ptr<JavaObjectHandle> m_activity;
    std::shared_ptr<JavaObjectHandle> m_vibrator;
    std::shared_ptr<JavaObjectHandle> m_activityManager;
    std::vector<VibratorCall> m_vibratorCalls;
    std::function<void(const VibratorCall&)> m_listener;
};

} // namespace ka
