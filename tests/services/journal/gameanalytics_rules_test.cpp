/*
 * Sends design, progression, ad, business and resource events through JournalGameAnalytics into a
 * journal in a temporary directory, then reads the written rows back to compare each verdict with
 * the expected one. The first test starts the client and works through a table, one event and one
 * row at a time, and finally checks the journal's own count of rejected events. The second sends
 * before the client starts and looks at the rows that starting it writes. Both follow the file
 * through `seen`, the position handed to NewRows, so that a later read returns just the rows added
 * since.
 */
#include "services/journal/gameanalytics_rules.h"

#include "services/journal/journal_gameanalytics.h"
#include "support/journal_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

// `n` must not be negative: the cast would turn -1 into the largest size_t and the string
// constructor would throw.
std::string Repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Each rule of the client's validator and an event that breaks it: the
// event is dropped (never sent), and the row says which rule dropped it.
// The texts at the limits pass.
TEST(GameAnalyticsRulesTest, TheValidatorDropsEveryEventThatBreaksARule) {
    using S = GAProgressionStatus;
    // `send` takes the client by reference, so a generic `auto& ga` lambda fits it and each case
    // can call a different method with its own arguments. `rule` must not be null, since the loop
    // reads its first character to tell accepted from dropped.
    struct Case {
        const char* what;
        std::function<void(GameAnalyticsSdk&)> send;
        const char* rule; ///< empty: accepted
    };
    // One text on each side of the length limit. The lambdas that use them capture by reference,
    // so both strings must outlive the table.
    const std::string seg64 = Repeat('a', 64);
    const std::string seg65 = Repeat('a', 65);
    // Neighbouring cases isolate the cause. "Age_Group: <13" is dropped while "Age_Group: 13-16"
    // passes, so the angle bracket is at fault and not the space, the colon or the digits.
    const std::vector<Case> kCases = {
        {"design, every allowed character", [](auto& ga) { ga.NewDesignEvent("Az09 -_.()!?:b"); },
         ""},
        {"design, five segments of 64",
         [&](auto& ga) {
             // Five segments of 64 and four colons make 5 * 64 + 4 = 324 characters, so the length
             // limit has to be applied to each segment and not to the whole id.
             ga.NewDesignEvent(seg64 + ":" + seg64 + ":" + seg64 + ":" + seg64 + ":" + seg64);
         },
         ""},
        {"design, the catalogue's timing event",
         [](auto& ga) { ga.NewDesignEvent("AverageTime:_Mode_Missions:_Level_4:_Time_61_Sec"); },
         ""},
        {"design, six segments", [](auto& ga) { ga.NewDesignEvent("a:b:c:d:e:f"); },
         "event_id_segments"},
        {"design, a segment of 65", [&](auto& ga) { ga.NewDesignEvent("a:" + seg65); },
         "event_id_segment_length"},
        {"design, an empty segment", [](auto& ga) { ga.NewDesignEvent("a::b"); },
         "event_id_segment_length"},
        {"design, empty", [](auto& ga) { ga.NewDesignEvent(""); }, "event_id_segment_length"},
        {"design, the age group <13", [](auto& ga) { ga.NewDesignEvent("Age_Group: <13"); },
         "event_id_segment_characters"},
        {"design, the age group >18", [](auto& ga) { ga.NewDesignEvent("Age_Group: >18"); },
         "event_id_segment_characters"},
        {"design, the age group 13-16", [](auto& ga) { ga.NewDesignEvent("Age_Group: 13-16"); },
         ""},
        {"design, a letter outside ASCII", [](auto& ga) { ga.NewDesignEvent("Café"); },
         "event_id_segment_characters"},
        {"progression, the catalogue's level start",
         [](auto& ga) { ga.NewProgressionEvent(S::Start, "Mode_Missions_Start_Level_3"); }, ""},
        {"progression of 64 with a score",
         [&](auto& ga) { ga.NewProgressionEvent(S::Fail, seg64, -2); }, ""},
        {"progression of 65", [&](auto& ga) { ga.NewProgressionEvent(S::Complete, seg65); },
         "progression_length"},
        {"progression, empty", [](auto& ga) { ga.NewProgressionEvent(S::Start, ""); },
         "progression_length"},
        {"progression with a colon", [](auto& ga) { ga.NewProgressionEvent(S::Start, "World:1"); },
         "progression_characters"},
        {"second progression with a slash",
         [](auto& ga) { ga.NewProgressionEvent(S::Fail, "Task", "7/9"); },
         "progression_characters"},
        {"second progression empty, read as absent",
         [](auto& ga) { ga.NewProgressionEvent(S::Fail, "Task", ""); }, ""},
        {"progression status outside the list",
         [](auto& ga) { ga.NewProgressionEvent(static_cast<S>(7), "Task"); }, "progression_status"},
        {"ad event in the client's form",
         [](auto& ga) {
             ga.NewAdEvent(GAAdAction::Show, GAAdType::AppOpen, "admob", "GamePlay_Banner");
         },
         ""},
        {"ad SDK named as the game names AdMob",
         [](auto& ga) { ga.NewAdEvent(GAAdAction::Show, GAAdType::Banner, "Admob", "Banner"); },
         "ad_sdk_name"},
        {"ad SDK with a space",
         [](auto& ga) {
             // All lowercase, so the space alone has to trigger the rule; the "Admob" case above
             // does the same for the capital letter.
             ga.NewAdEvent(GAAdAction::Loaded, GAAdType::Banner, "google ads", "Banner");
         },
         "ad_sdk_name"},
        {"ad SDK empty",
         [](auto& ga) { ga.NewAdEvent(GAAdAction::Loaded, GAAdType::Banner, "", "Banner"); },
         "ad_sdk_name"},
        {"ad action outside the list",
         [](auto& ga) {
             // The cast is the way to get a value the enum does not list. The other arguments are
             // ones that pass elsewhere in the table, so the action alone can be the reason for
             // the drop.
             ga.NewAdEvent(static_cast<GAAdAction>(40), GAAdType::Banner, "admob", "Banner");
         },
         "ad_action"},
        {"ad type outside the list",
         [](auto& ga) {
             ga.NewAdEvent(GAAdAction::Show, static_cast<GAAdType>(40), "admob", "Banner");
         },
         "ad_type"},
        {"business in US dollars",
         [](auto& ga) { ga.NewBusinessEvent("USD", 99, "IAP Purchase", "id", "name"); }, ""},
        {"business in the catalogue's virtual currency",
         [](auto& ga) {
             // The amount is valid, which leaves the currency as the only fault: ISO 4217 codes
             // are three capital letters.
             ga.NewBusinessEvent("Virtual Currency", 5, "Shop Purchase", "id", "name");
         },
         "currency_iso4217"},
        {"business with a lowercase code",
         [](auto& ga) { ga.NewBusinessEvent("usd", 5, "t", "id", "cart"); }, "currency_iso4217"},
        {"business with a negative amount",
         [](auto& ga) { ga.NewBusinessEvent("USD", -1, "t", "id", "cart"); },
         "amount_finite_non_negative"},
    };

    test::TempDir dir;
    auto journal = test::OpenJournal(dir);
    JournalGameAnalytics ga(journal, {});
    // Must come before the loop. Events sent earlier are held until the client starts, and the
    // first case would then find no row.
    ga.Initialize();
    int64_t seen = 0;
    // Reads past the row that Initialize wrote. Left unread, it would be returned with the first
    // case's event and make two rows instead of one.
    test::NewRows(dir, *journal, seen);
    int rejected = 0;
    for (const Case& c : kCases) {
        c.send(ga);
        const std::vector<JournalEntry> rows = test::NewRows(dir, *journal, seen);
        // An ASSERT and not an EXPECT, because rows[0] is read next; the one after it guards the
        // verdict that is dereferenced below.
        ASSERT_EQ(rows.size(), 1u) << c.what;
        ASSERT_TRUE(rows[0].verdict) << c.what;
        const ReportVerdict& v = *rows[0].verdict;
        const bool accepted = *c.rule == '\0';
        // The bool adds 1 for a dropped event and 0 for an accepted one, so the total follows the
        // table when cases are added.
        rejected += !accepted;
        EXPECT_EQ(v.outcome, accepted ? ReportOutcome::Accepted : ReportOutcome::Dropped) << c.what;
        EXPECT_EQ(v.rule, c.rule) << c.what;
        EXPECT_FALSE(v.keptName) << c.what << ": a dropped event keeps nothing";
    }
    // With the present table this is 20 of 29 cases. at() throws if the service has no entry,
    // which also fails the test.
    EXPECT_EQ(journal->RejectedByService().at("gameanalytics"), rejected);
}

// Events sent before the client starts are judged as they are sent and
// written with their verdicts, in order, when it starts; calls no rule
// covers carry none.
TEST(GameAnalyticsRulesTest, HeldEventsKeepTheirVerdictsAndOtherCallsHaveNone) {
    test::TempDir dir;
    auto journal = test::OpenJournal(dir);
    JournalGameAnalytics ga(journal, {});
    // The first two events get opposite verdicts, so a mix-up in their order while they are held
    // would show in the rows.
    ga.NewDesignEvent("Age_Group: <13");
    ga.NewDesignEvent("Game_Start");
    ga.NewResourceEvent(GAResourceFlowType::Source, "Coins", 25, "T", "");
    ga.Initialize();
    int64_t seen = 0;
    // Reading from 0 takes in the initialize row as well: it comes first, then the three held
    // events in the order they were sent, four rows in all.
    const std::vector<JournalEntry> rows = test::NewRows(dir, *journal, seen);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].operation, "initialize");
    EXPECT_FALSE(rows[0].verdict);
    ASSERT_TRUE(rows[1].verdict && rows[2].verdict);
    EXPECT_EQ(rows[1].verdict->rule, "event_id_segment_characters");
    EXPECT_EQ(rows[2].verdict->outcome, ReportOutcome::Accepted);
    EXPECT_FALSE(rows[3].verdict) << "resource events have no rule here";
}

} // namespace
} // namespace ka
