/*
 * Checks how the printed lines of simulated runs become figures for one player, then for a whole
 * document, then for two documents compared. The same sample report feeds each test, so the
 * expected totals are small multiples of its lines. Text parsing fills a player's outcome,
 * summarising adds the outcomes up, and pairing subtracts one document's players from the other's.
 * Runs that carry an error are counted as failed but add nothing to the sums.
 */
#include "studio/fleet_summary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

/// A player whose run printed `lines`, with what the journal paid.
PlayerOutcome Player(const std::string& lines, double revenue = 0,
                     std::map<std::string, double> byPlacement = {}) {
    PlayerOutcome o;
    // Together with an empty error this makes a run that counts; tests set the error afterwards to
    // make it a failed one.
    o.exitCode = 0;
    AddReportText(o, lines);
    // Money is set directly, because the report lines carry none.
    o.revenue = revenue;
    o.revenueByPlacement = std::move(byPlacement);
    return o;
}

// Holds four decisions, two of them refused, and two adverts on screen. The last three lines have
// no leading time, so the length of the run has to come from the line at 30.0.
const char* const kTwoLevels =
    "4.0 decision placement=GamePlay_Banner format=Banner network=AdMob outcome=shown\n"
    "4.1 ad format=Banner network=AdMob placement=GamePlay_Banner\n"
    "10.0 decision placement=GameOverScreen_Interstitial format=Interstitial network=MAX "
    "outcome=refused gate=level_threshold\n"
    "20.0 ad format=Interstitial network=MAX mediated=AppLovin "
    "placement=GameOverScreen_Interstitial\n"
    "20.1 decision placement=GameOverScreen_Interstitial format=Interstitial network=MAX "
    "outcome=shown\n"
    "30.0 decision placement=GameOverScreen_Interstitial format=Interstitial network=MAX "
    "outcome=refused gate=spacing_timer left=12.0\n"
    "invariants checks=10 broken=0\n"
    "analytics rejected=3 gameanalytics=3\n"
    "summary levels=2 completed=2 knockouts=3 ads=2\n";

TEST(FleetSummaryTest, ARunsLinesGiveItsFigures) {
    const PlayerOutcome o = Player(kTwoLevels);
    EXPECT_EQ(o.levelsCompleted, 2); // from the closing line, which has no time
    // The last timed line is at 30.0 seconds, which is half a minute.
    EXPECT_DOUBLE_EQ(o.minutes, 0.5);
    EXPECT_EQ(o.adverts, 2);
    EXPECT_EQ(o.interstitials, 1);
    // Order of first appearance, not of the alphabet, which would put GameOverScreen first.
    const std::vector<std::string> placements = {"GamePlay_Banner", "GameOverScreen_Interstitial"};
    EXPECT_EQ(o.placements, placements);
}

TEST(FleetSummaryTest, ADocumentSumsItsPlayersAndSkipsFailedRuns) {
    // The failed run has full lines and a large revenue, so any leak would show: the total would
    // be 100.06 instead of 0.06.
    PlayerOutcome failed = Player(kTwoLevels, 100);
    failed.error = "the run did not end and was stopped";
    const std::vector<PlayerOutcome> players = {
        Player(kTwoLevels, 0.02,
               {{"gameoverscreen_interstitial", 0.0125}, {"gameplay_banner", 0.001}}),
        Player(kTwoLevels, 0.04, {{"gameoverscreen_interstitial", 0.0250}}),
        failed,
    };
    const DocumentFigures d = SummariseDocument("A", players);
    EXPECT_EQ(d.players, 3);
    EXPECT_EQ(d.failedRuns, 1);
    EXPECT_EQ(d.levelsCompleted, 4);
    // Four decision lines for each of the two counted runs, whether shown or refused.
    EXPECT_EQ(d.requests, 8);
    EXPECT_EQ(d.onScreen, 4);
    // Four adverts over two runs of half a minute each, so 4 / 1.0.
    EXPECT_DOUBLE_EQ(d.advertsPerPlayerMinute, 4.0);
    // Two interstitials over four completed levels.
    EXPECT_DOUBLE_EQ(d.interstitialsPerLevel, 0.5);
    EXPECT_DOUBLE_EQ(d.revenue, 0.06);
    EXPECT_DOUBLE_EQ(d.revenuePerPlayer, 0.03); // over the two runs that counted
    EXPECT_EQ(d.refusals.at("level_threshold"), 2);
    EXPECT_EQ(d.refusals.at("spacing_timer"), 2);
    EXPECT_EQ(d.rejectedReports, (std::map<std::string, int>{{"gameanalytics", 6}}));
    ASSERT_EQ(d.placements.size(), 2u);
    const PlacementFigures& inter = d.placements[1];
    EXPECT_EQ(inter.placement, "GameOverScreen_Interstitial");
    EXPECT_EQ(inter.requests, 6);
    EXPECT_EQ(inter.shown, 2);
    EXPECT_EQ(inter.onScreen, 2);
    // The revenue records carry the placement lower-cased.
    EXPECT_DOUBLE_EQ(inter.revenue, 0.0375);
    EXPECT_DOUBLE_EQ(inter.perPlayerMinute, 2.0); // two on screen in a minute played
    EXPECT_DOUBLE_EQ(inter.perLevel, 0.5);
    // Only the first player has banner revenue by placement; the second adds nothing here.
    EXPECT_DOUBLE_EQ(d.placements[0].revenue, 0.001);
}

TEST(FleetSummaryTest, ThePairedDifferenceIsPlayerByPlayer) {
    // B earns 0.01, 0.02 and 0.03 more than A for the three players.
    std::vector<PlayerOutcome> a, b;
    for (int i = 0; i < 3; ++i) {
        // Both lists grow in step, so the same index is the same player on each side.
        a.push_back(Player(kTwoLevels, 0.1 * (i + 1)));
        b.push_back(Player(kTwoLevels, 0.1 * (i + 1) + 0.01 * (i + 1)));
    }
    // A player who failed under B has no pair.
    a.push_back(Player(kTwoLevels, 5));
    b.push_back(Player(kTwoLevels, 0));
    b.back().error = "cannot start";
    const std::vector<PairedDifference> paired = PairDocuments(a, b);
    const auto revenue = std::find_if(paired.begin(), paired.end(), [](const PairedDifference& p) {
        return p.metric == "revenue";
    });
    ASSERT_NE(revenue, paired.end());
    // The mean of 0.1, 0.2 and 0.3. Player A's 5 is left out with its failed partner; counting it
    // would give 1.4.
    EXPECT_NEAR(revenue->meanA, 0.2, 1e-12);
    EXPECT_NEAR(revenue->mean, 0.02, 1e-12);
    // The sample deviation, dividing by n - 1: the differences lie -0.01, 0 and 0.01 from their
    // mean, so sqrt(0.0002 / 2) = 0.01. Dividing by n would give about 0.0082.
    EXPECT_NEAR(revenue->sd, 0.01, 1e-12);
    EXPECT_NEAR(revenue->standardError, 0.01 / std::sqrt(3.0), 1e-12);
    // About 0.02 - 0.0113 = 0.0087, so the interval stays above zero.
    EXPECT_NEAR(revenue->low95, 0.02 - 1.96 * 0.01 / std::sqrt(3.0), 1e-12);
    // Same runs on both sides: nothing differs.
    for (const PairedDifference& p : paired)
        if (p.metric != "revenue") {
            // Exact comparison works because equal figures subtract to exactly zero.
            EXPECT_EQ(p.mean, 0) << p.metric;
        }
}

TEST(FleetSummaryTest, TheJsonCarriesWhatTheTextSays) {
    const std::vector<PlayerOutcome> players = {Player(kTwoLevels, 0.02)};
    const std::vector<DocumentFigures> docs = {SummariseDocument("A", players),
                                               SummariseDocument("B", players)};
    // Pairing the list with itself is enough here, as only the wording and layout are checked.
    const std::string text = FleetText(docs, PairDocuments(players, players));
    EXPECT_NE(text.find("adverts per player-minute 4.000"), std::string::npos) << text;
    EXPECT_NE(text.find("refusals by gate: level_threshold=1 spacing_timer=1"), std::string::npos)
        << text;
    EXPECT_NE(text.find("paired difference, B less A"), std::string::npos) << text;
    const std::string json = FleetJson(docs, PairDocuments(players, players), 1, 2, 1);
    EXPECT_NE(json.find("\"advertsPerPlayerMinute\": 4.0"), std::string::npos) << json;
}

} // namespace
} // namespace ka
