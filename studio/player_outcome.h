#pragma once
// What one simulated player's run came to: the report lines the bot
// printed, tallied per placement, and what the run's journal says the
// simulated networks paid and the reward ledger granted.

#include "harness/decision_table.h"
#include "studio/player_profile.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ka {

struct PlayerOutcome {
    PlayerProfile profile;
    /// The run's exit code; -1 when it could not be started or was killed.
    int exitCode = -1;
    /// Why the run gave nothing (it could not start, it hung), or empty.
    std::string error;
    /// The report's lines, game time first.
    std::vector<std::string> lines;
    DecisionTable table;
    /// Placements in order of first appearance in the lines.
    std::vector<std::string> placements;
    /// Game minutes from the start to the last reported moment.
    double minutes = 0;
    int levelsCompleted = 0;
    int adverts = 0;       ///< "ad" lines: everything the screen showed
    int interstitials = 0; ///< of them, interstitials (the ad break's included)
    int rewards = 0;       ///< the reward ledger's grants
    /// Revenue of the paid events in US dollars, as the attribution service
    /// received it (every paid event of both networks).
    double revenue = 0;
    /// The same per placement, lower-cased as the revenue records carry
    /// them; a paid event no record names a placement for (an AdMob
    /// app-open advert) is in `revenue` only.
    std::map<std::string, double> revenueByPlacement;
    /// Grants per placement.
    std::map<std::string, int> rewardsByPlacement;
};

/// Tallies the run's report text (its standard output) into `outcome`.
void AddReportText(PlayerOutcome& outcome, const std::string& text);
/// Adds what the journal in `dataDir` recorded: revenue and rewards. Why it
/// could not be read, or empty.
std::string AddJournal(PlayerOutcome& outcome, const std::filesystem::path& dataDir);

} // namespace ka
