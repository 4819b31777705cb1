#pragma once
// `knockabout config`: the studio's tools over the remote ad configuration
// document: check it, compare two, and dry-run one with the bot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ka {

class ConfigCommand {
public:
    /// Adds the `config` subcommand to `app`.
    explicit ConfigCommand(CLI::App& app);
    bool Chosen() const;
    /// Returns the process exit code: 0 clean, 1 errors found (or the run
    /// failed), 2 bad usage (a file that cannot be read).
    int Run() const;

private:
    int Check() const;
    int Diff() const;
    int Simulate() const;
    /// `simulate --players N`: many simulated players, or two documents
    /// compared over the same players.
    int SimulatePlayers() const;
    /// `simulate --json` for one run: its timeline and table as JSON.
    int SimulateJson() const;

    CLI::App* m_config;
    CLI::App* m_check;
    CLI::App* m_diff;
    CLI::App* m_simulate;
    std::string m_file;
    std::string m_other;
    bool m_json = false;
    int m_levels = 3;
    std::string m_compare;
    int m_players = 0;
    int m_jobs = 0;
    std::optional<int64_t> m_seed;
    std::vector<std::string> m_adsSim;
};

} // namespace ka
