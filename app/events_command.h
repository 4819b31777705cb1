#pragma once
// `knockabout events`: prints the event journal of a data directory, one
// line per row, newest last (or JSON with --json). A report the real
// service would drop or change ends with the service's verdict; --rejected
// lists only those.

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace ka {

class EventsCommand {
public:
    /// Adds the `events` subcommand to `app`.
    explicit EventsCommand(CLI::App& app);
    bool Chosen() const;
    /// Returns the process exit code: 0 printed, 1 the journal cannot be read.
    int Run() const;

private:
    CLI::App* m_events;
    std::string m_dataDir;
    std::string m_service;
    std::string m_name;
    int64_t m_tail = 0;
    bool m_json = false;
    bool m_rejected = false;
};

} // namespace ka
