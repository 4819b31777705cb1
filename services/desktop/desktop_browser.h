#pragma once
// Addresses opened on the desktop: the system's opener program (xdg-open)
// started directly, with the address as its one argument, so no shell ever
// reads the address. Only web and store addresses are passed on; anything
// else (files, scripts, other programs' schemes) is refused with a log line.

#include "platform/browser.h"

#include <functional>
#include <string>
#include <vector>

namespace ka {

class DesktopBrowser final : public UrlOpener {
public:
    /// Starts the program `argv[0]` (looked up on PATH) with the rest as its
    /// arguments and returns whether it started, without waiting for it.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit DesktopBrowser(std::string program = "xdg-open", Launcher launcher = Spawn);

    bool Open(std::string_view url) override;

    /// http, https or market, "://", a host, and printable ASCII only.
    static bool IsAllowed(std::string_view url);
    /// The launcher of real runs: the program is spawned (no shell) with
    /// its input from /dev/null, and a thread of its own reaps it.
    static bool Spawn(const std::vector<std::string>& argv);

private:
    std::string m_program;
    Launcher m_launcher;
};

} // namespace ka
