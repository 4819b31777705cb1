/*
 * Checks that a journal file written before verdicts existed can still be read and extended, and
 * that verdicts survive being stored and filtered. The first test builds such a file with plain
 * SQLite, reads it untouched, lets a new run append to it and reads it again. The second writes a
 * mix of verdicts from two services and narrows them with JournalQuery. In both, the journal lives
 * in an inner block, and the rows are read from the file after that block has ended.
 */
#include "services/journal/journal_schema.h"

#include "services/journal/event_journal.h"
#include "support/journal_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// A journal file as the first version wrote it: no verdict columns, rows
/// of one run.
void WriteFirstVersionJournal(const test::TempDir& dir) {
    // ASSERT_EQ needs a function that returns void. A failure here leaves this helper but not the
    // test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / EventJournal::kFileName).c_str(), &db), SQLITE_OK);
    // The single run gets number 1, which the two event rows refer to. Their contents, "Admob" and
    // "Age_Group: <13", would be rejected if reported today, so they would reveal a reader or a
    // migration that judged old rows after the fact.
    const char* sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE runs (run INTEGER PRIMARY KEY AUTOINCREMENT, started_us INTEGER NOT NULL);"
        "CREATE TABLE events (sequence INTEGER PRIMARY KEY AUTOINCREMENT, run INTEGER NOT NULL, "
        "wall_time_us INTEGER NOT NULL, game_time REAL NOT NULL, service TEXT NOT NULL, "
        "operation TEXT NOT NULL, name TEXT NOT NULL, parameters TEXT NOT NULL);"
        "INSERT INTO runs (started_us) VALUES (1);"
        "INSERT INTO events (run, wall_time_us, game_time, service, operation, name, parameters) "
        "VALUES (1, 10, 0.5, 'gameanalytics', 'ad', 'Banner', '{\"adSdkName\":\"Admob\"}'),"
        "       (1, 11, 0.6, 'firebase', 'log_event', 'Age_Group: <13', '');";
    // Stays null on success, which sqlite3_free accepts; on an error SQLite allocates the text and
    // the caller has to free it.
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

// For tests that look at the rule alone; the detail is a fixed filler.
ReportVerdict Dropped(const char* rule) {
    return ReportVerdict::Drop({rule, "why"});
}

// An old journal is read as it is, its rows unjudged (so nothing of it is
// listed as rejected); the next run adds the columns, keeps every row and
// writes its own verdicts after them.
TEST(JournalSchemaTest, AnOldJournalKeepsItsRowsAndGainsVerdicts) {
    test::TempDir dir;
    WriteFirstVersionJournal(dir);
    JournalQuery rejected;
    // Run against the old file below, this filter asks about a verdict the table has no columns
    // for, and has to give an empty list.
    rejected.rejected = true;
    EXPECT_EQ(test::ReadJournal(dir).size(), 2u) << "read before any run migrates it";
    EXPECT_TRUE(test::ReadJournal(dir, rejected).empty());
    {
        auto journal = test::OpenJournal(dir);
        ASSERT_TRUE(journal);
        // The old file already holds run 1, so its numbering must continue and not start over.
        EXPECT_EQ(journal->Run(), 2);
        journal->Append("gameanalytics", "ad", "Banner", "{}", Dropped("ad_sdk_name"));
        journal->Append("gameanalytics", "design", "Game_Start", "", ReportVerdict::Accept());
        // Appended without a verdict, so the row must read back with none, unlike the accepted one
        // before it.
        journal->Append("studio", "decision", "GamePlay_Banner", "{}");
    }
    const std::vector<JournalEntry> rows = test::ReadJournal(dir);
    // Two old rows, then the three new ones in the order they were appended; the indexes below
    // rely on that order.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "Banner");
    EXPECT_EQ(rows[0].parameters, R"({"adSdkName":"Admob"})");
    EXPECT_DOUBLE_EQ(rows[1].gameTime, 0.6);
    EXPECT_FALSE(rows[0].verdict || rows[1].verdict) << "old rows were never judged";
    ASSERT_TRUE(rows[2].verdict);
    EXPECT_EQ(rows[2].verdict->rule, "ad_sdk_name");
    EXPECT_EQ(rows[2].run, 2);
    EXPECT_FALSE(rows[4].verdict);

    // Only the dropped ad row qualifies: the accepted row and the three without a verdict are left
    // out.
    const std::vector<JournalEntry> listed = test::ReadJournal(dir, rejected);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sequence, rows[2].sequence);

    // Opening again changes nothing more.
    { auto again = test::OpenJournal(dir); }
    // SQLite refuses to add a column that already exists, so a second opening has to recognise a
    // file that was already extended.
    EXPECT_EQ(test::ReadJournal(dir).size(), 5u);
}

// The filters combine: the last N rejected reports of one service, and the
// verdict's every field comes back as it was written.
TEST(JournalSchemaTest, RejectedRowsFilterWithTheOthersAndReadBackWhole) {
    test::TempDir dir;
    {
        auto journal = test::OpenJournal(dir);
        // Every field is set by hand so that each can be compared after the round trip.
        ReportVerdict replaced;
        replaced.outcome = ReportOutcome::Replaced;
        replaced.rule = "event_name_characters";
        replaced.detail = "event name \"a b\" has characters ...";
        replaced.keptName = "firebase_error";
        replaced.keptParameters = R"({"firebase_error":2})";
        journal->Append("firebase", "log_event", "a b", "", replaced);
        journal->Append("firebase", "log_event", "ok", "", ReportVerdict::Accept());
        journal->Append("adjust", "track_ad_revenue", "x", "{}", Dropped("currency_iso4217"));
        journal->Append("firebase", "log_event", "c d", "", Dropped("later"));
        // Replaced and dropped reports both count as rejected, accepted ones do not: "a b" and "c
        // d" make 2 for firebase.
        EXPECT_EQ(journal->RejectedByService(),
                  (std::map<std::string, int64_t>{{"adjust", 1}, {"firebase", 2}}));
    }
    JournalQuery q;
    q.rejected = true;
    q.service = "firebase";
    // The rejected filter leaves out "ok" and the service filter leaves out the adjust row.
    EXPECT_EQ(test::ReadJournal(dir, q).size(), 2u);
    q.tail = 1;
    const auto last = test::ReadJournal(dir, q);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].name, "c d");
    // With the tail gone, the name alone has to narrow the two rejected firebase rows to one.
    q.tail.reset();
    q.name = "a b";
    const auto first = test::ReadJournal(dir, q);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].verdict);
    EXPECT_EQ(first[0].verdict->outcome, ReportOutcome::Replaced);
    EXPECT_EQ(first[0].verdict->detail, "event name \"a b\" has characters ...");
    EXPECT_EQ(first[0].verdict->keptName, "firebase_error");
    EXPECT_EQ(first[0].verdict->keptParameters, R"({"firebase_error":2})");
}

} // namespace
} // namespace ka
