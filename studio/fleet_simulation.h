#pragma once
// A dry run of ad documents over simulated players: writes each document as
// the app configuration a run reads, draws the players, plays them (the
// same players for every document, so a comparison is paired) and sums up.
// `knockabout config simulate --players` and the studio console share it.

#include "studio/fleet_summary.h"
#include "studio/player_outcome.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ka {

struct FleetDocument {
    /// How the figures name it (a file name, "built-in").
    std::string name;
    /// An app configuration or a bare document, as `config check` takes.
    std::string text;
};

struct FleetRequest {
    std::vector<FleetDocument> documents; ///< one, or two to compare
    int players = 1;
    /// The longest session, in levels.
    int levels = 12;
    int64_t seed = 1;
    int jobs = 0; ///< runs at once; 0 takes the machine's cores
    std::vector<std::string> adsSim;
    std::filesystem::path binary;
    std::function<void(std::size_t done, std::size_t total)> progress;
};

struct FleetResult {
    std::vector<DocumentFigures> documents;
    std::vector<PairedDifference> paired; ///< with two documents
    /// Per document, per player, in order.
    std::vector<std::vector<PlayerOutcome>> outcomes;
    /// Why nothing could be played (no scratch folder), or empty.
    std::string error;
};

FleetResult SimulateFleet(const FleetRequest& request);

/// One plain bot run of one document, as `config simulate FILE --levels L
/// --seed S` plays it (an adult who accepts, watches no videos and stays in
/// the app): the timeline a person reads.
PlayerOutcome DryRunOne(const FleetDocument& document, int levels, int64_t seed,
                        const std::vector<std::string>& adsSim,
                        const std::filesystem::path& binary);

/// The JSON of one run's timeline and per-placement table.
std::string DryRunJson(const PlayerOutcome& outcome);

/// The app configuration a run reads for `text`: the document it holds,
/// under "RemoteJsonValues"; "{}" (the built-in document) when it holds
/// none the game could read.
std::string RunConfigText(const std::string& text);

/// A fresh private folder for runs, under $TMPDIR; empty when none could
/// be made.
std::filesystem::path MakeScratchFolder(const char* prefix);

} // namespace ka
