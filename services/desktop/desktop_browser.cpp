#include "services/desktop/desktop_browser.h"

#include "platform/log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ka {
namespace {

// Long enough for any store or policy link; a longer one is not ours.
constexpr std::size_t kMaxLength = 2048;

constexpr std::string_view kSchemes[] = {"http", "https", "market"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameScheme(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i]) return false;
    return true;
}

/// The address as a log line may show it: short, printable.
std::string ForLog(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120))
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (url.size() > 120) out += "...";
    return out;
}

} // namespace

DesktopBrowser::DesktopBrowser(std::string program, Launcher launcher)
    : m_program(std::move(program)), m_launcher(std::move(launcher)) {}

bool DesktopBrowser::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    for (char c : url)
        if (c <= 0x20 || c >= 0x7f) return false; // spaces, controls, raw non-ASCII
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    bool known = false;
    for (std::string_view s : kSchemes)
        known = known || SameScheme(scheme, s);
    if (!known) return false;
    const std::string_view rest = url.substr(colon + 1);
    return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
}

bool DesktopBrowser::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("browser",
                     "refused to open \"" + ForLog(url) +
                         "\": only well-formed http, https and market addresses are opened");
        return false;
    }
    if (!m_launcher || !m_launcher({m_program, std::string(url)})) {
        Log::Warning("browser", "could not start " + m_program + " for \"" + ForLog(url) + "\"");
        return false;
    }
    return true;
}

bool DesktopBrowser::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the web build opens addresses in a new tab.
    Log::Error("browser", "cannot start " + argv[0] + " in a page");
    return false;
#else
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the terminal the game was started from.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("browser", "cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    // The opener may outlive the call (or the game); waiting for it on a
    // thread of its own keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

} // namespace ka
