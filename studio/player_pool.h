#pragma once
// Plays many simulated players at once, each a headless bot run of the game
// in a child process of its own, with its own data directory under a
// scratch folder. A run is a separate process so that nothing of one
// player's run (the engine, the simulated networks' threads, the journal)
// can reach another's: each run is the same whether it plays alone or
// beside a hundred others, and the results come back in the order asked.

#include "studio/player_outcome.h"
#include "studio/player_profile.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ka {

struct PlayerRunRequest {
    PlayerProfile profile;
    /// The app configuration file the run reads (`play --config`); empty
    /// plays on the built-in document.
    std::string configFile;
};

struct PlayerPoolOptions {
    /// The knockabout program the runs play.
    std::filesystem::path binary;
    /// Runs at once; 0 takes the machine's cores.
    int jobs = 0;
    /// Settings of the simulated networks for every run (`--ads-sim`).
    std::vector<std::string> adsSim;
    /// Where each run's data directory goes (removed with the run once read).
    std::filesystem::path scratch;
    /// A run that has not ended after this long (real time) is killed and
    /// counted as failed: the bot gives up on a level after its own limit,
    /// so only a hung process reaches it.
    std::chrono::seconds killAfter{300};
    /// Told of each finished run (any order), from the calling thread.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

/// Plays every request; the outcomes are in the requests' order.
std::vector<PlayerOutcome> PlayPlayers(const std::vector<PlayerRunRequest>& requests,
                                       const PlayerPoolOptions& options);

/// The runs at once that `jobs` asks for: itself, or the machine's cores.
int PoolJobs(int jobs);

} // namespace ka
