#include "services/journal/revenue_rules.h"

#include "services/journal/journal_adjust.h"
#include "services/journal/journal_appmetrica.h"
#include "support/journal_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ka {
namespace {

struct RevenueCase {
    double amount;
    const char* currency;
    const char* rule; ///< empty: accepted
};

const RevenueCase kRevenueCases[] = {
    {0.0012339999666437507, "USD", ""},
    {0.0, "EUR", ""},
    {0.5, "usd", "currency_iso4217"},
    {0.5, "US", "currency_iso4217"},
    {0.5, "USDT", "currency_iso4217"},
    {0.5, "", "currency_iso4217"},
    {0.5, "U$D", "currency_iso4217"},
    {-0.01, "USD", "amount_finite_non_negative"},
    {std::numeric_limits<double>::quiet_NaN(), "USD", "amount_finite_non_negative"},
    {std::numeric_limits<double>::infinity(), "USD", "amount_finite_non_negative"},
    // The currency is looked at first.
    {-1.0, "dollars", "currency_iso4217"},
};

void ExpectVerdict(const JournalEntry& row, const RevenueCase& c) {
    const bool accepted = *c.rule == '\0';
    ASSERT_TRUE(row.verdict) << c.currency << " " << c.amount;
    EXPECT_EQ(row.verdict->outcome, accepted ? ReportOutcome::Accepted : ReportOutcome::Dropped)
        << c.currency << " " << c.amount;
    EXPECT_EQ(row.verdict->rule, c.rule) << c.currency << " " << c.amount;
    EXPECT_FALSE(row.verdict->keptName);
}

// Adjust refuses a revenue record that breaks a rule: it is never tracked,
// and the row shows it as sent with the rule.
TEST(RevenueRulesTest, AdjustDropsARecordThatBreaksARule) {
    test::TempDir dir;
    auto journal = test::OpenJournal(dir);
    JournalAdjust adjust(journal);
    int64_t seen = 0;
    for (const RevenueCase& c : kRevenueCases) {
        AdjustAdRevenue r;
        r.source = "applovin_max_sdk";
        r.revenue = c.amount;
        r.currency = c.currency;
        adjust.TrackAdRevenue(r);
        const auto rows = test::NewRows(dir, *journal, seen);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "applovin_max_sdk");
        ExpectVerdict(rows[0], c);
    }
}

// AppMetrica refuses such a record when it is reported: it never enters the
// buffer, so it is written at once while the good ones wait to be sent.
TEST(RevenueRulesTest, AppMetricaDropsARecordBeforeItReachesTheBuffer) {
    test::TempDir dir;
    auto journal = test::OpenJournal(dir);
    JournalAppMetrica metrica(journal);
    metrica.Activate({"key"});
    int64_t seen = 0;
    test::NewRows(dir, *journal, seen);
    for (const RevenueCase& c : kRevenueCases) {
        AppMetricaAdRevenue r;
        r.adRevenue = c.amount;
        r.currency = c.currency;
        r.adNetwork = "AppLovin";
        metrica.ReportAdRevenue(r);
        const bool accepted = *c.rule == '\0';
        EXPECT_EQ(metrica.Buffered(), accepted ? 1u : 0u) << c.currency << " " << c.amount;
        metrica.SendEventsBuffer();
        const auto rows = test::NewRows(dir, *journal, seen);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].operation, "report_ad_revenue");
        ExpectVerdict(rows[0], c);
    }
    EXPECT_EQ(journal->RejectedByService().at("appmetrica"), 9);
}

} // namespace
} // namespace ka
