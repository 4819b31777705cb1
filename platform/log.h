#pragma once
// The platform log: info, warning and error lines with a domain, and one
// switch for all output. Any thread.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ka {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view domain, std::string_view message);
    static void Warning(std::string_view domain, std::string_view message);
    static void Error(std::string_view domain, std::string_view message);
    static void Write(LogLevel level, std::string_view domain, std::string_view message);

    /// The one switch for all log output (listeners still hear every line).
    static void SetEnabled(bool on);
    static bool Enabled();

    /// Hears every line, enabled or not; for tests and the on-screen console.
    /// Returns an id for RemoveListener. Listeners run on the writing thread.
    using Listener =
        std::function<void(LogLevel, std::string_view domain, std::string_view message)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    /// A stored or outside value fit to echo in a line: control bytes and
    /// bytes that are not UTF-8 escaped (\n, \x1b), cut after about
    /// `maxBytes` of the value with the full length said
    /// ("[0,1,2... (52428800 bytes)").
    static std::string Excerpt(std::string_view value, std::size_t maxBytes = 64);
};

} // namespace ka
