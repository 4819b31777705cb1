/*
 * Writes a small event journal to a temporary directory, then reads it back into a player's
 * outcome to check which records count as revenue and rewards. The same payment can appear under
 * several services, so the test fixes which one supplies the total and which one the split by
 * placement.
 */
#include "studio/player_outcome.h"

#include "services/journal/event_journal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(PlayerOutcomeTest, RevenueAndRewardsComeFromTheJournal) {
    test::TempDir dir;
    {
        std::string error;
        auto journal = EventJournal::Open(dir.Path(), error);
        ASSERT_TRUE(journal) << error;
        // Every paid event reaches the attribution service; the revenue
        // records name the placement, lower-cased.
        journal->Append("adjust", "track_ad_revenue", "admob_sdk",
                        R"({"revenue":0.0012339999666437507,"currency":"USD"})");
        journal->Append("adjust", "track_ad_revenue", "applovin_max_sdk",
                        R"({"revenue":0.0125,"currency":"USD","network":"AppLovin"})");
        journal->Append(
            "appmetrica", "report_ad_revenue", "AppLovin",
            R"({"adRevenue":0.0125,"currency":"USD","adPlacementName":"gameoverscreen_interstitial"})");
        journal->Append(
            "studio", "reward", "Unlock_Rewarded",
            R"({"placement":"Unlock_Rewarded","network":"MAX","earned":3,"grant":"granted"})");
        // A reward the ledger did not grant is not counted.
        journal->Append(
            "studio", "reward", "Unlock_Rewarded",
            R"({"placement":"Unlock_Rewarded","network":"MAX","earned":4,"grant":"lost"})");
        journal->Append("firebase", "log_event", "paid_ad_impression", R"({"value":9})");
        ASSERT_TRUE(journal->Flush());
    }
    PlayerOutcome o;
    ASSERT_EQ(AddJournal(o, dir.Path()), "");
    // Only the two adjust records are added. The appmetrica record repeats the 0.0125 and the
    // firebase value of 9 is another service's copy, so neither may raise the total.
    EXPECT_DOUBLE_EQ(o.revenue, 0.0012339999666437507 + 0.0125);
    EXPECT_DOUBLE_EQ(o.revenueByPlacement.at("gameoverscreen_interstitial"), 0.0125);
    // Two reward records were written, but only the granted one counts.
    EXPECT_EQ(o.rewards, 1);
    EXPECT_EQ(o.rewardsByPlacement.at("Unlock_Rewarded"), 1);
}

} // namespace
} // namespace ka
