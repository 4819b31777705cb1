#pragma once
// What a document did to a population of simulated players, per document
// and per placement, and for two documents played by the same players the
// paired difference of each player's figures with its spread: the same
// seeds meet both documents, so the player-to-player variation cancels and
// what is left is the documents'.

#include "studio/player_outcome.h"

#include <map>
#include <string>
#include <vector>

namespace ka {

struct PlacementFigures {
    std::string placement;
    std::string format;
    int requests = 0;
    int shown = 0;              ///< through the network asked
    int failOver = 0;           ///< through the fail-over network
    int onScreen = 0;           ///< adverts the screen showed
    double perPlayerMinute = 0; ///< on screen per minute the players played
    double perLevel = 0;        ///< on screen per level completed
    /// Requests that ended otherwise, by gate ("kept" and "pending" too).
    std::map<std::string, int> refusals;
    int rewards = 0;
    double revenue = 0;
};

struct DocumentFigures {
    std::string name;
    int players = 0;
    /// Runs that could not be read (did not start, hung, no journal).
    int failedRuns = 0;
    double playerMinutes = 0;
    int levelsCompleted = 0;
    int requests = 0;
    int onScreen = 0;
    int interstitials = 0;
    std::map<std::string, int> refusals;
    double advertsPerPlayerMinute = 0;
    double interstitialsPerLevel = 0;
    int rewards = 0;
    double revenue = 0;
    double revenuePerPlayer = 0;
    /// Analytics reports a real service would drop or change, per service.
    std::map<std::string, int> rejectedReports;
    std::vector<PlacementFigures> placements;
};

/// B's figure less A's, player by player.
struct PairedDifference {
    std::string metric;
    double meanA = 0, meanB = 0;
    double mean = 0;          ///< of the players' differences
    double sd = 0;            ///< their standard deviation
    double standardError = 0; ///< sd / sqrt(players)
    double low95 = 0, high95 = 0;
};

/// The figures of one document over `outcomes`.
DocumentFigures SummariseDocument(const std::string& name,
                                  const std::vector<PlayerOutcome>& outcomes);
/// Per-player differences of `b` against `a`, which must hold the same
/// players in the same order.
std::vector<PairedDifference> PairDocuments(const std::vector<PlayerOutcome>& a,
                                            const std::vector<PlayerOutcome>& b);

/// For people: a block per document (totals, then a table per placement),
/// then the paired differences.
std::string FleetText(const std::vector<DocumentFigures>& documents,
                      const std::vector<PairedDifference>& paired);
/// The same as JSON text.
std::string FleetJson(const std::vector<DocumentFigures>& documents,
                      const std::vector<PairedDifference>& paired, int players, int maxLevels,
                      long long seed);

} // namespace ka
