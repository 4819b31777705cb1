/*
 * Sends each message to the registered listeners and then, if output is enabled, to a coloured
 * spdlog logger on stderr. Info, Warning and Error all lead to Write. Excerpt stands apart: it
 * turns raw bytes into printable text of limited length.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace ka {
namespace {

// Governs the stderr output only; listeners are called even while it is false.
std::atomic<bool> g_enabled{true};

// Ids count up and the map is ordered by id, so listeners run in the order they were added.
struct Listeners {
    std::mutex mutex;
    std::map<int, Log::Listener> byId;
    int next = 1;
};

Listeners& GetListeners() {
    static Listeners l;
    return l;
}

spdlog::logger& Logger() {
    // stderr, so that command output on stdout stays machine-readable.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("knockabout");
        l->set_pattern("[%L] %v");
        return l;
    }();
    return *logger;
}

} // namespace

namespace {

/// Bytes of the well-formed UTF-8 sequence of two to four bytes at `i`, or 0.
std::size_t Utf8Sequence(std::string_view v, std::size_t i) {
    const auto c = static_cast<unsigned char>(v[i]);
    const std::size_t n = c >= 0xf0 && c <= 0xf4  ? 4
                          : c >= 0xe0             ? 3
                          : c >= 0xc2 && c < 0xe0 ? 2
                                                  : 0;
    // A sequence cut off by the end of the text counts as broken.
    if (n == 0 || i + n > v.size()) return 0;
    // Each following byte must have the form 10xxxxxx: C3 A9 gives 2, C3 41 gives 0.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(v[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}

} // namespace

// The limit counts input bytes, so escapes can make the result longer, and a sequence that starts
// before the limit is copied whole.
std::string Log::Excerpt(std::string_view value, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < value.size() && i < maxBytes) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            // Doubled, so that a backslash in the input cannot be mistaken for one of the escapes
            // written here.
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = Utf8Sequence(value, i); n > 0) {
            // Text in any language stays readable; only broken bytes are escaped.
            out.append(value.substr(i, n));
            i += n;
            continue;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++i;
    }
    // Added only when input is left over; the number is the full size, not the part omitted.
    if (i < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

void Log::Info(std::string_view d, std::string_view m) {
    Write(LogLevel::Info, d, m);
}
void Log::Warning(std::string_view d, std::string_view m) {
    Write(LogLevel::Warning, d, m);
}
void Log::Error(std::string_view d, std::string_view m) {
    Write(LogLevel::Error, d, m);
}

void Log::Write(LogLevel level, std::string_view domain, std::string_view message) {
    {
        Listeners& l = GetListeners();
        // Listeners run with the mutex held, and it is not recursive: a listener must not log, nor
        // add or remove listeners.
        std::lock_guard lock(l.mutex);
        for (auto& [id, fn] : l.byId)
            fn(level, domain, message);
    }
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    auto lv = level == LogLevel::Info      ? spdlog::level::info
              : level == LogLevel::Warning ? spdlog::level::warn
                                           : spdlog::level::err;
    // The message is passed as an argument, so braces in it are printed as they are.
    Logger().log(lv, "{}: {}", domain, message);
}

void Log::SetEnabled(bool on) {
    g_enabled = on;
}
bool Log::Enabled() {
    return g_enabled;
}

int Log::AddListener(Listener listener) {
    Listeners& l = GetListeners();
    std::lock_guard lock(l.mutex);
    int id = l.next++;
    l.byId.emplace(id, std::move(listener));
    return id;
}

// An unknown id is ignored. Once this returns, the listener is not running on another thread and
// will not be called again.
void Log::RemoveListener(int id) {
    Listeners& l = GetListeners();
    std::lock_guard lock(l.mutex);
    l.byId.erase(id);
}

} // namespace ka
