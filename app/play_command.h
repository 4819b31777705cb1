#pragma once
// `knockabout play`: runs the game.

#include <string>

namespace ka {

struct PlayOptions {
    bool headless = false;
    /// Game seconds to run; 0 runs until the window closes (headless: 10).
    double seconds = 0;
    /// When set, renders the frame at game time `at` into this PNG and exits.
    std::string screenshot;
    double at = 0;
    /// Where the preference store lives; empty picks the default directory.
    std::string dataDir;
    /// The scene to start in.
    std::string scene = "GamePlay";
    /// Let the bot play in the window (a headless run always has it).
    bool bot = false;
};

/// Returns the process exit code.
int RunPlay(const PlayOptions& options);

} // namespace ka
