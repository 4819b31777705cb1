/*
 * Answers on the desktop the Java calls the game makes on Android: the activity, its vibrator and
 * activity manager, memory figures and the advertising id. Callers start from GetStatic for the
 * activity, ask it for a service and pass that object back to Call, which picks the handler by the
 * object's identity. Vibrations are not played but recorded and passed to a listener. What the
 * host does not know logs a warning and returns an empty value, so a call not covered here shows
 * in the log without stopping the game.
 */
#include "services/desktop/desktop_android_host.h"

#ifdef __EMSCRIPTEN__
#include "services/web_memory.h"
#endif

#include "platform/log.h"
#include "runtime/bounded_record.h"
#include "runtime/file_text.h"

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace ka {
namespace {

/// An id and its line end, with room for a stray byte order mark or spaces.
constexpr std::size_t kMaxAdvertisingIdFileBytes = 256;

constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr std::string_view kVibratorClass = "android.os.Vibrator";
constexpr std::string_view kActivityManagerClass = "android.app.ActivityManager";
// The dollar sign is Java's own form for a nested class name; a dot there would not match what
// callers pass.
constexpr std::string_view kMemoryInfoClass = "android.app.ActivityManager$MemoryInfo";
constexpr std::string_view kMonetizationClass = "com.zarn.device.ZARNMonetization";

/// What a MemoryInfo object holds on the desktop.
struct MemoryInfoHandle final : JavaObjectHandle {
    // Both figures start at zero and stay there if the system's memory cannot be read.
    MemoryInfoHandle() : JavaObjectHandle(std::string(kMemoryInfoClass)) {}
    int64_t totalMem = 0;
    int64_t availMem = 0;
};

/// An advertising id's form: 32 random hexadecimal digits as 8-4-4-4-12.
std::string NewAdvertisingId() {
    std::random_device seed;
    // Two 32-bit draws fill the generator's 64-bit seed; a single one would leave half of it
    // empty.
    std::mt19937_64 rng((static_cast<uint64_t>(seed()) << 32) ^ seed());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Here i counts digits, not characters. The dashes before digits 8, 12, 16 and 20 land at
        // positions 8, 13, 18 and 23 of the text, where LooksLikeAdvertisingId expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += kHex[rng() & 15];
    }
    return id;
}

bool LooksLikeAdvertisingId(const std::string& s) {
    // 32 digits and 4 dashes. Upper-case digits pass too, though NewAdvertisingId writes lower
    // case.
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for a negative char, which a damaged
        // file can contain.
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::string Describe(std::string_view className, std::string_view method) {
    return std::string(className) + "." + std::string(method);
}

} // namespace

DesktopAndroidHost::DesktopAndroidHost(std::filesystem::path dataDirectory)
    : m_dataDirectory(std::move(dataDirectory)),
      m_activity(std::make_shared<JavaObjectHandle>(std::string(kActivityClass))),
      m_vibrator(std::make_shared<JavaObjectHandle>(std::string(kVibratorClass))),
      m_activityManager(std::make_shared<JavaObjectHandle>(std::string(kActivityManagerClass))) {}

JavaValue DesktopAndroidHost::GetStatic(std::string_view className, std::string_view field) {
    if (className == kAndroidPlayerClass && field == "currentActivity")
        return AndroidJavaObject(m_activity);
    Log::Warning("android", "desktop host: no static " + Describe(className, field));
    return {};
}

JavaValue DesktopAndroidHost::CallStatic(std::string_view className, std::string_view method,
                                         std::span<const JavaValue> args) {
    if (className == kMonetizationClass && method == "getAdvertisingId") return AdvertisingId(args);
    Log::Warning("android", "desktop host: no static method " + Describe(className, method));
    return {};
}

JavaValue DesktopAndroidHost::Call(JavaObjectHandle& object, std::string_view method,
                                   std::span<const JavaValue> args) {
    // Compared by address, not by class name: the constructor makes each of these objects once and
    // the same handle is given out every time. Another object with the same class name falls
    // through to the warning.
    if (&object == m_activity.get()) return CallActivity(method, args);
    if (&object == m_vibrator.get()) return CallVibrator(method, args);
    if (&object == m_activityManager.get() && method == "getMemoryInfo")
        return FillMemoryInfo(args);
    Log::Warning("android", "desktop host: no method " + Describe(object.className, method));
    return {};
}

JavaValue DesktopAndroidHost::CallActivity(std::string_view method,
                                           std::span<const JavaValue> args) {
    if (method == "getSystemService" && args.size() == 1) {
        // A service name of another type, or an unknown one, reaches the warning below.
        if (const auto* name = std::get_if<std::string>(&args[0])) {
            if (*name == "vibrator") return AndroidJavaObject(m_vibrator);
            if (*name == "activity") return AndroidJavaObject(m_activityManager);
        }
    }
    Log::Warning("android", "desktop host: activity cannot answer " + std::string(method));
    return {};
}

JavaValue DesktopAndroidHost::CallVibrator(std::string_view method,
                                           std::span<const JavaValue> args) {
    // Stands for Java's overloads: the argument count and the exact type held choose the form. A
    // duration held as a 32-bit integer does not match and ends in the warning.
    if (method == "vibrate") {
        if (args.empty()) {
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
                // An Android pattern alternates pauses and pulses, starting with a pause, so only
                // the odd entries are vibration: {0, 100, 50, 200} gives 300. Repeats are not
                // added to the total; the repeat index is recorded beside it.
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

JavaValue DesktopAndroidHost::GetField(JavaObjectHandle& object, std::string_view field) {
    if (auto* info = dynamic_cast<MemoryInfoHandle*>(&object)) {
        if (field == "totalMem") return info->totalMem;
        if (field == "availMem") return info->availMem;
    }
    Log::Warning("android", "desktop host: no field " + Describe(object.className, field));
    return {};
}

JavaValue DesktopAndroidHost::NewObject(std::string_view className,
                                        std::span<const JavaValue> args) {
    if (className == kMemoryInfoClass && args.empty())
        return AndroidJavaObject(std::make_shared<MemoryInfoHandle>());
    Log::Warning("android", "desktop host: cannot make a " + std::string(className));
    return {};
}

JavaValue DesktopAndroidHost::FillMemoryInfo(std::span<const JavaValue> args) {
    const auto* object = args.size() == 1 ? std::get_if<AndroidJavaObject>(&args[0]) : nullptr;
    // A null handle and an object of another class both come out as null here, so the one test
    // below covers every wrong argument.
    auto* info = object ? dynamic_cast<MemoryInfoHandle*>(object->Handle()) : nullptr;
    if (!info) {
        Log::Warning("android", "desktop host: getMemoryInfo wants a MemoryInfo");
        return {};
    }
#ifdef __EMSCRIPTEN__
    // A page has no /proc/meminfo: the browser says what the device has.
    WebMemoryInfo(info->totalMem, info->availMem);
    return {};
#endif
    // Lines such as "MemTotal:       16314144 kB".
    std::ifstream in(m_memInfoFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, unit;
        int64_t value = 0;
        // Lines whose second word is not a number are skipped, without ending the loop.
        if (!(fields >> name >> value)) continue;
        fields >> unit;
        // 16314144 kB becomes 16705683456 bytes; a line without a unit is taken as it stands.
        const int64_t bytes = unit == "kB" ? value * 1024 : value;
        if (name == "MemTotal:") info->totalMem = bytes;
        if (name == "MemAvailable:") info->availMem = bytes;
    }
    // The figures travel in the caller's object, as with Java's void method; the caller reads them
    // through GetField.
    return {};
}

JavaValue DesktopAndroidHost::AdvertisingId(std::span<const JavaValue> args) {
    const auto* context = args.size() == 1 ? std::get_if<AndroidJavaObject>(&args[0]) : nullptr;
    if (!context || context->IsNull()) return {}; // the library needs the activity
    // Tested after the context, so a call without the activity gets nothing even when an id is
    // known. Once set, the id stays the same for the life of this host.
    if (!m_advertisingId.empty()) return m_advertisingId;
    // With no directory the id lives in memory only, and the next run gets another.
    if (m_dataDirectory.empty()) return m_advertisingId = NewAdvertisingId();
    const auto file = m_dataDirectory / kAdvertisingIdFile;
    std::string text;
    // Gives back the reason for a failure, and an empty text on success.
    const std::string unreadable =
        ReadRegularFile(file, text, kMaxAdvertisingIdFileBytes, FileLinks::Refuse);
    // Reading one word drops the line end written below, which would otherwise make the text 37
    // characters long and fail the check.
    std::istringstream words(text);
    std::string kept;
    if (unreadable.empty() && words >> kept && LooksLikeAdvertisingId(kept))
        return m_advertisingId = kept;
    std::error_code ec;
    // Anything but a regular file there (a link to another file, a FIFO)
    // is replaced by one of our own, never written through.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        Log::Warning("android", "the kept advertising id is unusable (" +
                                    (unreadable.empty() ? "not an id" : unreadable) +
                                    "); a new one replaces it");
    m_advertisingId = NewAdvertisingId();
    // The error code is not examined: if the directory cannot be made, the write below fails and
    // reports why.
    std::filesystem::create_directories(m_dataDirectory, ec);
    if (std::string why = ReplaceFileText(file, m_advertisingId + "\n"); !why.empty())
        Log::Warning("android", "cannot keep the advertising id: " + why);
    // Returned even when it could not be written; it then holds for this run only.
    return m_advertisingId;
}

void DesktopAndroidHost::Record(VibratorCall call) {
    AppendBounded(m_vibratorCalls, std::move(call), kMaxRecorded);
    // Called after the append, on the caller's thread, so a listener that looks at the record
    // finds this call already in it.
    if (m_listener) m_listener(m_vibratorCalls.back());
}

} // namespace ka
