/*
 * Turns the outcomes of single runs into figures per document, and two documents' outcomes into
 * paired differences, then prints either as text or JSON. SummariseDocument adds up counts first
 * and derives rates from the totals, while PairDocuments works out a rate for each player and then
 * averages. Both leave out runs that Usable turns down, by the same test. FleetText and FleetJson
 * only format: they take finished figures and do no sums of their own.
 */
#include "studio/fleet_summary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace ka {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Finds or adds the entry by a linear search, so placements stay in the order they were first met.
// The reference points into the vector and is good only until the next call, which may add an
// entry and move them all. An entry made without a format takes the first one that turns up later.
PlacementFigures& PlacementOf(DocumentFigures& d, const std::string& name,
                              const std::string& format) {
    for (PlacementFigures& p : d.placements)
        if (p.placement == name) {
            if (p.format.empty()) p.format = format;
            return p;
        }
    PlacementFigures added;
    added.placement = name;
    added.format = format;
    d.placements.push_back(added);
    return d.placements.back();
}

// A run counts only if it reported no error and left at least one line; a run that ended silently
// with nothing is treated as failed.
bool Usable(const PlayerOutcome& o) {
    return o.error.empty() && !o.lines.empty();
}

// A run of no length gives 0 instead of a division by zero; 3 adverts in 1.5 minutes give 2.
double PerPlayerAdvertsPerMinute(const PlayerOutcome& o) {
    return o.minutes > 0 ? o.adverts / o.minutes : 0;
}

// The cast keeps the fraction: 3 interstitials over 2 levels are 1.5, where whole-number division
// would give 1.
double PerPlayerInterstitialsPerLevel(const PlayerOutcome& o) {
    return o.levelsCompleted > 0 ? static_cast<double>(o.interstitials) / o.levelsCompleted : 0;
}

// Four decimals, since one advert may earn less than a cent: 0.00234 prints as 0.0023.
std::string Money(double dollars) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", dollars);
    return text;
}

} // namespace

// Rates are ratios of totals, so long sessions weigh more. Two adverts in 1 minute and two in 3
// minutes give 4 / 4 = 1 per minute here, while the mean of the two players' own rates, as
// PairDocuments takes it, would be about 1.33.
DocumentFigures SummariseDocument(const std::string& name,
                                  const std::vector<PlayerOutcome>& outcomes) {
    DocumentFigures d;
    d.name = name;
    d.players = static_cast<int>(outcomes.size());
    for (const PlayerOutcome& o : outcomes) {
        // A failed run still counts in players, but adds nothing to the sums below.
        if (!Usable(o)) {
            ++d.failedRuns;
            continue;
        }
        d.playerMinutes += o.minutes;
        d.levelsCompleted += o.levelsCompleted;
        d.onScreen += o.adverts;
        d.interstitials += o.interstitials;
        d.rewards += o.rewards;
        d.revenue += o.revenue;
        for (const auto& [service, n] : o.table.Rejected())
            d.rejectedReports[service] += n;
        for (const std::string& placement : o.placements) {
            const DecisionTable::Row* row = o.table.Find(placement);
            // Without a row the placement's rewards and revenue are passed over too, though the
            // run's totals above already hold them, so the placements need not add up to the
            // document's figures.
            if (!row) continue;
            PlacementFigures& p = PlacementOf(d, placement, row->format);
            p.requests += row->requested;
            p.shown += row->shown;
            p.failOver += row->failOver;
            p.onScreen += row->onScreen;
            d.requests += row->requested;
            for (const auto& [gate, n] : row->refused) {
                p.refusals[gate] += n;
                d.refusals[gate] += n;
            }
            // The two maps are looked up differently: rewards by the placement's name as it
            // stands, revenue by its lower-case form. Looking revenue up by the plain name would
            // miss any placement with capitals in it.
            if (auto it = o.rewardsByPlacement.find(placement); it != o.rewardsByPlacement.end())
                p.rewards += it->second;
            if (auto it = o.revenueByPlacement.find(Lower(placement));
                it != o.revenueByPlacement.end())
                p.revenue += it->second;
        }
    }
    // These rates need the finished document totals, so they come after the loop over runs. Each
    // placement is divided by the minutes and levels of the whole document, not by those of the
    // runs it appeared in.
    for (PlacementFigures& p : d.placements) {
        p.perPlayerMinute = d.playerMinutes > 0 ? p.onScreen / d.playerMinutes : 0;
        p.perLevel =
            d.levelsCompleted > 0 ? static_cast<double>(p.onScreen) / d.levelsCompleted : 0;
    }
    d.advertsPerPlayerMinute = d.playerMinutes > 0 ? d.onScreen / d.playerMinutes : 0;
    d.interstitialsPerLevel =
        d.levelsCompleted > 0 ? static_cast<double>(d.interstitials) / d.levelsCompleted : 0;
    // Failed runs are taken out of the divisor: 10 players with 2 failures and 0.40 of revenue
    // give 0.05 each, not 0.04.
    const int usable = d.players - d.failedRuns;
    d.revenuePerPlayer = usable > 0 ? d.revenue / usable : 0;
    return d;
}

// Index i must be the same player in both lists, as SimulateFleet arranges; differences are always
// the second document less the first.
std::vector<PairedDifference> PairDocuments(const std::vector<PlayerOutcome>& a,
                                            const std::vector<PlayerOutcome>& b) {
    struct Metric {
        const char* name;
        std::function<double(const PlayerOutcome&)> value;
    };
    // The order here is the order of the rows in both the text and the JSON.
    const Metric metrics[] = {
        {"adverts per minute", PerPlayerAdvertsPerMinute},
        {"interstitials per level", PerPlayerInterstitialsPerLevel},
        {"rewards", [](const PlayerOutcome& o) { return static_cast<double>(o.rewards); }},
        {"revenue", [](const PlayerOutcome& o) { return o.revenue; }},
    };
    std::vector<PairedDifference> out;
    for (const Metric& m : metrics) {
        PairedDifference p;
        p.metric = m.name;
        std::vector<double> diffs;
        double sumA = 0, sumB = 0;
        // Lists of unequal length are compared over the shorter one; the rest has no partner.
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            // A player whose run failed under either document has no pair.
            if (!Usable(a[i]) || !Usable(b[i])) continue;
            const double va = m.value(a[i]), vb = m.value(b[i]);
            sumA += va;
            sumB += vb;
            diffs.push_back(vb - va);
        }
        const double n = static_cast<double>(diffs.size());
        if (n > 0) {
            p.meanA = sumA / n;
            p.meanB = sumB / n;
            for (double d : diffs)
                p.mean += d;
            // The mean of the differences equals meanB less meanA, because both means are taken
            // over the same pairs.
            p.mean /= n;
        }
        // The spread divides by n - 1, so it needs two pairs; with fewer, sd and standardError
        // keep their initial values.
        if (n > 1) {
            double ss = 0;
            for (double d : diffs)
                ss += (d - p.mean) * (d - p.mean);
            p.sd = std::sqrt(ss / (n - 1));
            p.standardError = p.sd / std::sqrt(n);
        }
        // 1.96 standard errors either side is the usual 95% interval of a normal distribution.
        // Differences of 1, 2 and 3 have mean 2, sd 1 and standard error 0.577, which gives about
        // 0.87 to 3.13.
        p.low95 = p.mean - 1.96 * p.standardError;
        p.high95 = p.mean + 1.96 * p.standardError;
        out.push_back(p);
    }
    return out;
}

std::string FleetText(const std::vector<DocumentFigures>& documents,
                      const std::vector<PairedDifference>& paired) {
    std::string out;
    char cell[256];
    for (const DocumentFigures& d : documents) {
        std::snprintf(cell, sizeof cell,
                      "document %s: %d players (%d failed), %.1f player-minutes, %d levels\n",
                      d.name.c_str(), d.players, d.failedRuns, d.playerMinutes, d.levelsCompleted);
        out += cell;
        std::snprintf(cell, sizeof cell,
                      "  requests %d, on screen %d, adverts per player-minute %.3f, "
                      "interstitials per level %.3f, rewards %d, revenue %s USD (%s per player)\n",
                      d.requests, d.onScreen, d.advertsPerPlayerMinute, d.interstitialsPerLevel,
                      d.rewards, Money(d.revenue).c_str(), Money(d.revenuePerPlayer).c_str());
        out += cell;
        out += "  refusals by gate:";
        if (d.refusals.empty()) out += " none";
        for (const auto& [gate, n] : d.refusals)
            out += " " + gate + "=" + std::to_string(n);
        out += "\n  analytics reports a real service would drop or change:";
        if (d.rejectedReports.empty()) out += " none";
        for (const auto& [service, n] : d.rejectedReports)
            out += " " + service + "=" + std::to_string(n);
        out += "\n";
        // Nine is the length of the heading "placement"; a longer placement name widens the column
        // for the whole table.
        std::size_t width = 9;
        // The union of gates over all placements, sorted by the set, fixes one list of columns
        // that the heading and each row walk in the same order.
        std::set<std::string> gates;
        for (const PlacementFigures& p : d.placements) {
            width = std::max(width, p.placement.size());
            for (const auto& [gate, n] : p.refusals)
                gates.insert(gate);
        }
        // The field widths here must match those of the row format below, or headings and figures
        // drift apart.
        std::snprintf(cell, sizeof cell, "  %-*s %-12s %8s %5s %8s %9s %7s %9s %7s %10s",
                      static_cast<int>(width), "placement", "format", "requests", "shown",
                      "failover", "on-screen", "per-min", "per-level", "rewards", "revenue");
        out += cell;
        for (const std::string& gate : gates) {
            // A gate's column is as wide as its name, but at least 5, and the rows must use the
            // same rule: a name of 8 letters gets 8 places, one of 3 gets 5.
            std::snprintf(cell, sizeof cell, " %*s",
                          static_cast<int>(std::max<std::size_t>(gate.size(), 5)), gate.c_str());
            out += cell;
        }
        out += "\n";
        for (const PlacementFigures& p : d.placements) {
            std::snprintf(cell, sizeof cell, "  %-*s %-12s %8d %5d %8d %9d %7.3f %9.3f %7d %10s",
                          static_cast<int>(width), p.placement.c_str(), p.format.c_str(),
                          p.requests, p.shown, p.failOver, p.onScreen, p.perPlayerMinute,
                          p.perLevel, p.rewards, Money(p.revenue).c_str());
            out += cell;
            for (const std::string& gate : gates) {
                // A gate that never refused this placement has no entry in its map and prints as
                // 0, so the columns stay aligned.
                auto it = p.refusals.find(gate);
                std::snprintf(cell, sizeof cell, " %*d",
                              static_cast<int>(std::max<std::size_t>(gate.size(), 5)),
                              it == p.refusals.end() ? 0 : it->second);
                out += cell;
            }
            out += "\n";
        }
        out += "\n";
    }
    // The names are taken from documents 0 and 1, so the heading is only right if the differences
    // were made in that same order.
    if (!paired.empty() && documents.size() == 2) {
        std::snprintf(cell, sizeof cell, "paired difference, %s less %s, per player:\n",
                      documents[1].name.c_str(), documents[0].name.c_str());
        out += cell;
        std::snprintf(cell, sizeof cell, "  %-24s %12s %12s %12s %12s %12s  %s\n", "metric",
                      "mean A", "mean B", "B - A", "sd", "std error", "95% interval");
        out += cell;
        for (const PairedDifference& p : paired) {
            // The plus flag prints the sign of the difference and of both ends, so an interval
            // that spans zero shows at once.
            std::snprintf(cell, sizeof cell,
                          "  %-24s %12.5f %12.5f %+12.5f %12.5f %12.5f  [%+.5f, %+.5f]\n",
                          p.metric.c_str(), p.meanA, p.meanB, p.mean, p.sd, p.standardError,
                          p.low95, p.high95);
            out += cell;
        }
    }
    return out;
}

std::string FleetJson(const std::vector<DocumentFigures>& documents,
                      const std::vector<PairedDifference>& paired, int players, int maxLevels,
                      long long seed) {
    // The library's default object sorts its keys, so the output lists them alphabetically and not
    // in the order written here.
    nlohmann::json j;
    j["players"] = players;
    j["levels"] = maxLevels;
    j["seed"] = seed;
    j["documents"] = nlohmann::json::array();
    for (const DocumentFigures& d : documents) {
        // Rates and money go out as plain numbers, without the rounding the text table applies.
        nlohmann::json placements = nlohmann::json::array();
        for (const PlacementFigures& p : d.placements)
            placements.push_back({{"placement", p.placement},
                                  {"format", p.format},
                                  {"requests", p.requests},
                                  {"shown", p.shown},
                                  {"failover", p.failOver},
                                  {"onScreen", p.onScreen},
                                  {"perPlayerMinute", p.perPlayerMinute},
                                  {"perLevel", p.perLevel},
                                  {"refusals", p.refusals},
                                  {"rewards", p.rewards},
                                  {"revenue", p.revenue}});
        j["documents"].push_back({{"name", d.name},
                                  {"players", d.players},
                                  {"failedRuns", d.failedRuns},
                                  {"playerMinutes", d.playerMinutes},
                                  {"levelsCompleted", d.levelsCompleted},
                                  {"requests", d.requests},
                                  {"onScreen", d.onScreen},
                                  {"interstitials", d.interstitials},
                                  {"refusals", d.refusals},
                                  {"advertsPerPlayerMinute", d.advertsPerPlayerMinute},
                                  {"interstitialsPerLevel", d.interstitialsPerLevel},
                                  {"rewards", d.rewards},
                                  {"revenue", d.revenue},
                                  {"revenuePerPlayer", d.revenuePerPlayer},
                                  {"rejectedReports", d.rejectedReports},
                                  {"placements", placements}});
    }
    // The array is set even when there is nothing to compare, so a reader finds an empty list and
    // not a missing key.
    j["paired"] = nlohmann::json::array();
    // The mean of the differences goes out under the name "difference".
    for (const PairedDifference& p : paired)
        j["paired"].push_back({{"metric", p.metric},
                               {"meanA", p.meanA},
                               {"meanB", p.meanB},
                               {"difference", p.mean},
                               {"sd", p.sd},
                               {"standardError", p.standardError},
                               {"low95", p.low95},
                               {"high95", p.high95}});
    return j.dump(2);
}

} // namespace ka
