/*
 * Boils a finished run down to one tallied outcome from two sources: the report it printed and the
 * journal it kept. The report pass takes the text line by line and draws minutes, adverts, levels
 * and placements from it; the journal pass adds money and granted rewards. They fill different
 * fields, so neither needs the other first, but both add to running counts, so a second call on
 * the same outcome would count twice.
 */
#include "studio/player_outcome.h"

#include "services/journal/event_journal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace ka {
namespace {

// In "3.0 ad format=Banner placement=menu" the key "format" gives "Banner". The needle starts with
// a space, so a key cannot match the tail of a longer one; a missing key gives an empty string.
std::string WordOf(const std::string& line, const std::string& key) {
    const std::string needle = " " + key + "=";
    const std::size_t at = line.find(needle);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + needle.size();
    // For the last word find gives npos, and substr stops at the end of the line.
    return line.substr(begin, line.find(' ', begin) - begin);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

void AddReportText(PlayerOutcome& outcome, const std::string& text) {
    std::istringstream in(text);
    double last = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        outcome.table.Add(line);
        // Moments carry their game time first; the closing lines do not.
        std::string moment = line;
        if (std::isdigit(static_cast<unsigned char>(line[0])) != 0) {
            // strtod stops at the space after the number. The largest time is kept, not the latest
            // read.
            last = std::max(last, std::strtod(line.c_str(), nullptr));
            if (const std::size_t space = line.find(' '); space != std::string::npos)
                moment = line.substr(space + 1);
        }
        if (moment.starts_with("ad ") || moment.starts_with("decision ")) {
            const std::string placement = WordOf(line, "placement");
            if (std::find(outcome.placements.begin(), outcome.placements.end(), placement) ==
                outcome.placements.end())
                outcome.placements.push_back(placement);
        }
        if (moment.starts_with("ad ")) {
            ++outcome.adverts;
            outcome.interstitials += WordOf(line, "format") == "Interstitial";
        } else if (moment.starts_with("summary ")) {
            // A summary without the word counts as 0; of several summaries the last one stands.
            outcome.levelsCompleted = std::atoi(WordOf(line, "completed").c_str());
        }
        outcome.lines.push_back(std::move(line));
    }
    outcome.minutes = last / 60.0;
}

std::string AddJournal(PlayerOutcome& outcome, const std::filesystem::path& dataDir) {
    std::vector<JournalEntry> rows;
    std::string error;
    if (!EventJournal::Read(dataDir, JournalQuery{}, rows, error)) return error;
    for (const JournalEntry& row : rows) {
        const bool adjustRevenue = row.service == "adjust" && row.operation == "track_ad_revenue";
        const bool appMetricaRevenue =
            row.service == "appmetrica" && row.operation == "report_ad_revenue";
        const bool reward = row.service == "studio" && row.operation == "reward";
        if (!adjustRevenue && !appMetricaRevenue && !reward) continue;
        // Unreadable parameters come back as a discarded value, not an exception, and the row is
        // skipped.
        const nlohmann::json p = nlohmann::json::parse(row.parameters, nullptr, false);
        if (!p.is_object()) continue;
        if (adjustRevenue) {
            outcome.revenue += p.value("revenue", 0.0);
        } else if (appMetricaRevenue) {
            outcome.revenueByPlacement[Lower(p.value("adPlacementName", std::string()))] +=
                p.value("adRevenue", 0.0);
        } else if (p.value("grant", std::string()) == "granted") {
            ++outcome.rewards;
            // A reward without a placement goes under the row's name; unlike the revenue keys,
            // these keep their case.
            ++outcome.rewardsByPlacement[p.value("placement", row.name)];
        }
    }
    return {};
}

} // namespace ka
