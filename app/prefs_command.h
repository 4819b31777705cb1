#pragma once
// `knockabout prefs list|set|delete`: shows and changes the preference store.

#include <string>

namespace CLI {
class App;
}

namespace ka {

class PrefsCommand {
public:
    /// Adds the `prefs` subcommand and its own subcommands to `app`.
    explicit PrefsCommand(CLI::App& app);
    /// Whether the command line chose `prefs`.
    bool Chosen() const;
    /// Returns the process exit code: 0 done, 1 the store cannot be opened or
    /// written, 2 a value that does not fit its type.
    int Run() const;

private:
    CLI::App* m_prefs;
    CLI::App* m_list;
    CLI::App* m_set;
    CLI::App* m_delete;
    std::string m_dataDir;
    std::string m_key;
    std::string m_type;
    std::string m_value;
};

} // namespace ka
