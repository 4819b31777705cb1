#pragma once
// `knockabout studio`: serves the studio console on 127.0.0.1 until
// interrupted.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ka {

class StudioCommand {
public:
    /// Adds the `studio` subcommand to `app`.
    explicit StudioCommand(CLI::App& app);
    bool Chosen() const;
    /// Returns the process exit code: 0 after an interrupt, 1 when it
    /// cannot listen.
    int Run() const;

private:
    CLI::App* m_studio;
    int m_port = 8765;
    int m_jobs = 0;
    std::string m_dataDir;
    std::vector<std::string> m_files;
};

} // namespace ka
