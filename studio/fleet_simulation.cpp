/*
 * Plays ad documents over simulated players and gathers what came out. Each document's text
 * becomes a configuration file in a scratch folder, each player is paired with each file, and
 * PlayPlayers runs the whole list; the flat list of outcomes is then split per document, summed up
 * and, for two documents, compared. The scratch folder must last until PlayPlayers returns, as the
 * runs are given paths inside it. A dry run takes the same path with one document and one default
 * player.
 */
#include "studio/fleet_simulation.h"

#include "harness/config_check.h"
#include "studio/player_pool.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>

namespace ka {

// Parsing is told not to throw, so bad JSON comes back as a discarded value; that and an
// extraction error both end in "{}".
std::string RunConfigText(const std::string& text) {
    const ExtractedDocument document = ExtractDocument(text);
    if (!document.error.empty()) return "{}";
    const nlohmann::json parsed = nlohmann::json::parse(document.document, nullptr, false);
    if (parsed.is_discarded()) return "{}";
    // The outer braces hold one key and value pair, which the JSON library reads as an object with
    // one member, not as an array.
    return nlohmann::json{{"RemoteJsonValues", parsed}}.dump();
}

std::filesystem::path MakeScratchFolder(const char* prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset, empty or relative is passed over for /tmp. mkdtemp writes the chosen
    // letters over the six X's in place, so the pattern has to be a writable string and is itself
    // the result.
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

namespace {

/// Writes each document's run configuration into `scratch`; its paths.
std::vector<std::string> WriteConfigs(const std::vector<FleetDocument>& documents,
                                      const std::filesystem::path& scratch) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::filesystem::path file = scratch / ("document-" + std::to_string(i) + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any run opens it. Naming files by index keeps two documents of the
        // same name apart.
        std::ofstream(file, std::ios::binary) << RunConfigText(documents[i].text);
        files.push_back(file.string());
    }
    return files;
}

} // namespace

FleetResult SimulateFleet(const FleetRequest& request) {
    FleetResult result;
    const std::filesystem::path scratch = MakeScratchFolder("knockabout-players");
    if (scratch.empty()) {
        result.error = "cannot make a temporary directory";
        return result;
    }
    const std::vector<std::string> files = WriteConfigs(request.documents, scratch);
    std::vector<PlayerProfile> profiles;
    // Profiles are drawn once, from the seed and the player's index, and reused for each document,
    // so that a difference between outcomes is not one between players.
    for (int i = 0; i < request.players; ++i)
        profiles.push_back(DrawPlayerProfile(request.seed, i, request.levels));
    // Both documents' runs in one pool, so that the cores stay busy to the
    // end; the player comes first so that A and B of a player run close in
    // time and a stopped comparison still has pairs.
    std::vector<PlayerRunRequest> runs;
    for (const PlayerProfile& p : profiles)
        for (const std::string& file : files)
            runs.push_back({p, file});
    PlayerPoolOptions pool;
    pool.binary = request.binary;
    pool.jobs = request.jobs;
    pool.adsSim = request.adsSim;
    pool.scratch = scratch;
    pool.progress = request.progress;
    std::vector<PlayerOutcome> outcomes = PlayPlayers(runs, pool);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);

    result.outcomes.resize(files.size());
    // Undoes the interleaving above, so it relies on the outcomes coming back in the order of the
    // runs. With two files, outcomes 0, 2 and 4 go to the first document and 1, 3 and 5 to the
    // second, and index k in either list is player k.
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        result.outcomes[i % files.size()].push_back(std::move(outcomes[i]));
    for (std::size_t d = 0; d < files.size(); ++d)
        result.documents.push_back(
            SummariseDocument(request.documents[d].name, result.outcomes[d]));
    if (files.size() == 2) result.paired = PairDocuments(result.outcomes[0], result.outcomes[1]);
    return result;
}

PlayerOutcome DryRunOne(const FleetDocument& document, int levels, int64_t seed,
                        const std::vector<std::string>& adsSim,
                        const std::filesystem::path& binary) {
    const std::filesystem::path scratch = MakeScratchFolder("knockabout-dry-run");
    if (scratch.empty()) {
        PlayerOutcome failed;
        failed.error = "cannot make a temporary directory";
        return failed;
    }
    const std::vector<std::string> files = WriteConfigs({document}, scratch);
    // Only the seed and the level limit are set; the rest of the profile keeps its defaults.
    PlayerProfile plain;
    plain.seed = seed;
    plain.levels = levels;
    PlayerPoolOptions pool;
    pool.binary = binary;
    pool.jobs = 1;
    pool.adsSim = adsSim;
    pool.scratch = scratch;
    std::vector<PlayerOutcome> outcomes = PlayPlayers({{plain, files[0]}}, pool);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return std::move(outcomes[0]);
}

std::string DryRunJson(const PlayerOutcome& o) {
    // Starting from an explicit array makes a run without lines print as [] and not null; the
    // table below does the same.
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& line : o.lines)
        lines.push_back(line);
    nlohmann::json table = nlohmann::json::array();
    for (const std::string& placement : o.placements) {
        const DecisionTable::Row* row = o.table.Find(placement);
        // A placement the decision table has no row for is left out, not shown as zeros.
        if (!row) continue;
        table.push_back({{"placement", placement},
                         {"format", row->format},
                         {"requests", row->requested},
                         {"shown", row->shown},
                         {"failover", row->failOver},
                         {"onScreen", row->onScreen},
                         {"refusals", row->refused}});
    }
    return nlohmann::json{{"exitCode", o.exitCode}, {"error", o.error},
                          {"minutes", o.minutes},   {"levelsCompleted", o.levelsCompleted},
                          {"adverts", o.adverts},   {"interstitials", o.interstitials},
                          {"rewards", o.rewards},   {"revenue", o.revenue},
                          {"lines", lines},         {"table", table}}
        .dump(2);
}

} // namespace ka
