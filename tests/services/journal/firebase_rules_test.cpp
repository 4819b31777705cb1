#include "services/journal/firebase_rules.h"

#include "services/journal/journal_firebase.h"
#include "support/journal_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ka {
namespace {

using Params = std::vector<FirebaseParameter>;

FirebaseSettings Manual() {
    FirebaseSettings s;
    s.manual = true;
    return s;
}

/// `n` text parameters p0, p1, ... whose values are their names.
Params Numbered(int n) {
    Params out;
    for (int i = 0; i < n; ++i)
        out.push_back({"p" + std::to_string(i), "p" + std::to_string(i)});
    return out;
}

/// The JSON object text of the parameters p0 ... p(n-1), then `tail`.
std::string NumberedText(int n, const std::string& tail) {
    std::string out = "{";
    for (int i = 0; i < n; ++i)
        out += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":\"p" + std::to_string(i) + "\"";
    return out + tail + "}";
}

std::string Repeat(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += unit;
    return out;
}

// Each rule, the event that breaks it and the event Analytics logs for it:
// replaced by firebase_error when the event name is at fault, otherwise
// kept with the faulty parameters removed and the error code added.
TEST(FirebaseRulesTest, EachRuleAndWhatAnalyticsLogsInstead) {
    const std::string name40 = "a" + Repeat("b", 39);
    const std::string name41 = name40 + "c";
    struct Case {
        std::string name;
        Params parameters;
        ReportOutcome outcome;
        std::string rule;
        std::optional<std::string> keptName;
        std::optional<std::string> keptParameters;
    };
    const auto replaced = [](std::string name, std::string rule) {
        const std::string kept =
            R"({"firebase_error":2,"firebase_error_value":)" + std::string("\"") + name + "\"}";
        return Case{name, {}, ReportOutcome::Replaced, rule, "firebase_error", kept};
    };
    const std::vector<Case> kCases = {
        // At every limit and still kept as sent; ad_impression is a
        // recommended event, not an automatic one.
        {"Mode_Missions_Start_Level3", {}, ReportOutcome::Accepted, "", {}, {}},
        {name40, Numbered(25), ReportOutcome::Accepted, "", {}, {}},
        {"ad_impression",
         {{"value", 0.5}, {"currency", std::string("USD")}, {"t", Repeat("é", 100)}},
         ReportOutcome::Accepted,
         "",
         {},
         {}},
        replaced(name41, "event_name_length"),
        replaced("", "event_name_length"),
        replaced("Age_Group: 13-16", "event_name_characters"),
        replaced("Age_Group: <13", "event_name_characters"),
        replaced("1st_level", "event_name_start"),
        replaced("_level", "event_name_start"),
        replaced("firebase_level", "event_name_reserved_prefix"),
        replaced("google_level", "event_name_reserved_prefix"),
        replaced("ga_level", "event_name_reserved_prefix"),
        replaced("session_start", "event_name_reserved"),
        replaced("ad_click", "event_name_reserved"),
        replaced("user_engagement", "event_name_reserved"),
        // A bad event name decides alone: the parameters go with the event.
        {"bad name",
         {{"bad param", 1.0}},
         ReportOutcome::Replaced,
         "event_name_characters",
         "firebase_error",
         R"({"firebase_error":2,"firebase_error_value":"bad name"})"},
        {"ad_impression",
         {{"ad_platform", std::string("AppLovin")},
          {"ad source", std::string("x")},
          {"value", 0.5}},
         ReportOutcome::Changed,
         "parameter_name_characters",
         "ad_impression",
         R"({"ad_platform":"AppLovin","value":0.5,"firebase_error":3,"firebase_error_value":"ad source"})"},
        {"e",
         {{"ga_session", int64_t{1}}},
         ReportOutcome::Changed,
         "parameter_name_reserved_prefix",
         "e",
         R"({"firebase_error":3,"firebase_error_value":"ga_session"})"},
        {"e",
         {{name41, int64_t{1}}},
         ReportOutcome::Changed,
         "parameter_name_length",
         "e",
         R"({"firebase_error":3,"firebase_error_value":")" + name41 + "\"}"},
        {"e",
         {{"9lives", int64_t{1}}},
         ReportOutcome::Changed,
         "parameter_name_start",
         "e",
         R"({"firebase_error":3,"firebase_error_value":"9lives"})"},
        {"e",
         {{"t", Repeat("x", 101)}, {"n", int64_t{7}}},
         ReportOutcome::Changed,
         "parameter_value_length",
         "e",
         R"({"n":7,"firebase_error":4,"firebase_error_value":"t"})"},
        {"e", Numbered(26), ReportOutcome::Changed, "parameter_count", "e",
         NumberedText(25, R"(,"firebase_error":5)")},
        // Every faulty parameter goes, but the event carries the first code.
        {"e",
         {{"t", Repeat("x", 101)}, {"bad-name", int64_t{1}}, {"ok", int64_t{2}}},
         ReportOutcome::Changed,
         "parameter_value_length",
         "e",
         R"({"ok":2,"firebase_error":4,"firebase_error_value":"t"})"},
    };

    test::TempDir dir;
    auto journal = test::OpenJournal(dir);
    JournalFirebase firebase(journal, Manual());
    int64_t seen = 0;
    for (const Case& c : kCases) {
        if (c.parameters.empty())
            firebase.LogEvent(c.name);
        else
            firebase.LogEvent(c.name, c.parameters);
        const std::vector<JournalEntry> rows = test::NewRows(dir, *journal, seen);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        const JournalEntry& row = rows[0];
        EXPECT_EQ(row.name, c.name) << "the row keeps what the game sent";
        ASSERT_TRUE(row.verdict) << c.name;
        EXPECT_EQ(row.verdict->outcome, c.outcome) << c.name;
        EXPECT_EQ(row.verdict->rule, c.rule) << c.name;
        EXPECT_EQ(row.verdict->keptName, c.keptName) << c.name;
        EXPECT_EQ(row.verdict->keptParameters, c.keptParameters) << c.name;
        EXPECT_EQ(row.verdict->detail.empty(), c.outcome == ReportOutcome::Accepted) << c.name;
    }
    EXPECT_EQ(journal->RejectedByService().at("firebase"),
              std::count_if(kCases.begin(), kCases.end(),
                            [](const Case& c) { return c.outcome != ReportOutcome::Accepted; }));
}

// The error value is a text parameter too: a long bad name is cut to 100
// characters, never in the middle of one.
TEST(FirebaseRulesTest, TheErrorValueKeepsToTheTextLimit) {
    const std::string name = Repeat("ä", 120);
    const FirebaseJudgement judged = JudgeFirebaseEvent(name, {});
    ASSERT_EQ(judged.parameters.size(), 2u);
    EXPECT_EQ(std::get<std::string>(judged.parameters[1].value), Repeat("ä", 100));
}

} // namespace
} // namespace ka
