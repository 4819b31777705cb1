// The journal's writer thread against appenders on several threads.

#include "platform/log.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_appmetrica.h"
#include "support/journal_file.h"
#include "support/sql_on_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ka {
namespace {

/// The journal's lines, heard on whichever thread writes them.
struct JournalLines {
    // Guards lines, which the logging thread fills while the test thread empties it.
    std::mutex mutex;
    std::vector<std::string> lines;
    // Declared last, so the mutex and the list exist before the first line can arrive. The
    // listener keeps this object's address.
    int id = Log::AddListener([this](LogLevel, std::string_view domain, std::string_view m) {
        std::lock_guard lock(mutex);
        if (domain == "journal") lines.emplace_back(m);
    });
    // Stops the listener before the members it uses are destroyed.
    ~JournalLines() { Log::RemoveListener(id); }
    // Hands over the lines heard so far and leaves the list empty, so each call shows only what
    // was said since the one before.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
};

// A write that fails (here a view where the table was; on a phone, a full
// disk) keeps its rows, says so once, and the next try after the fault has
// passed writes them all, in order; the same when the file cannot even be
// opened at the start.
TEST(EventJournalThreadsTest, RowsOfAFailedWriteAreKeptAndWrittenWhenTheFaultPasses) {
    // A fault that can be undone. atOpen chooses whether breakIt runs before the journal is opened
    // or once its writer has the file open; mend must leave the earlier rows as they were.
    struct Case {
        const char* what;
        bool atOpen;
        void (*breakIt)(const std::filesystem::path& db);
        void (*mend)(const std::filesystem::path& db);
    };
    const Case cases[] = {
        {"writes refused mid-run", false,
         [](const std::filesystem::path& db) {
             // SQLite refuses an INSERT into a plain view, so writes fail while the old rows stay
             // unharmed in the renamed table.
             test::RunSql(
                 db, "ALTER TABLE events RENAME TO kept; CREATE VIEW events AS SELECT * FROM kept");
         },
         [](const std::filesystem::path& db) {
             // The view goes first, because the table needs its name back.
             test::RunSql(db, "DROP VIEW events; ALTER TABLE kept RENAME TO events");
         }},
        {"the file cannot be opened at the start", true,
         [](const std::filesystem::path& db) {
             // SQLite keeps the shared memory of its WAL mode in a file of this name. A directory
             // in its place cannot be opened as that file.
             std::filesystem::create_directory(db.string() + "-shm");
         },
         [](const std::filesystem::path& db) { std::filesystem::remove(db.string() + "-shm"); }},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto db = dir / EventJournal::kFileName;
        {
            std::string error;
            // Leaves one row of an older run, so that rows given the wrong run number can be told
            // from those of the run under test.
            auto earlier = EventJournal::Open(dir.Path(), error); // makes the file
            earlier->Append("studio", "decision", "earlier run");
        }
        // Starts listening after the earlier journal has closed, so only lines of the run under
        // test are counted.
        JournalLines heard;
        if (c.atOpen) c.breakIt(db);
        std::string error;
        auto journal = EventJournal::Open(dir.Path(), error);
        // Open succeeds even when the file is out of reach, since the writer opens it later; the
        // fault shows in Flush.
        ASSERT_TRUE(journal) << c.what << ": " << error;
        if (!c.atOpen) {
            // Mid-run: once the writer has opened the file (Run waits for it).
            EXPECT_GT(journal->Run(), 1) << c.what;
            c.breakIt(db);
        }
        for (int i = 0; i < 3; ++i) {
            journal->Append("firebase", "log_event", "row " + std::to_string(i));
            // Each Flush tries again with one more row waiting: first row 0, then rows 0 and 1,
            // then all three.
            EXPECT_FALSE(journal->Flush()) << c.what;
        }
        auto said = heard.Take();
        // Three failed flushes give one line, so a lasting fault does not fill the log.
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_NE(said[0].find("rows are kept"), std::string::npos) << said[0];
        EXPECT_EQ(said[0].find("not an error"), std::string::npos) << said[0];

        c.mend(db);
        // The new row joins the three kept ones, and this one Flush has to write all four.
        journal->Append("firebase", "log_event", "row 3");
        EXPECT_TRUE(journal->Flush()) << c.what;
        said = heard.Take();
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_NE(said[0].find("works again"), std::string::npos) << said[0];
        // In the case broken at the start, the file has been opened only by now, so the run is
        // asked for after the mend.
        const int64_t run = journal->Run();
        EXPECT_GT(run, 1) << c.what;
        // Closes the journal before the file is read back.
        journal.reset();

        const auto rows = test::ReadJournal(dir);
        // One row of the earlier run and four of this one. A failed try that had left part of its
        // rows behind would show up as duplicates here.
        ASSERT_EQ(rows.size(), 5u) << c.what;
        EXPECT_EQ(rows[0].name, "earlier run");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[1 + i].name, "row " + std::to_string(i)) << c.what;
            // Also holds for rows accepted while the file could not be opened: they get the number
            // of the run that appended them.
            EXPECT_EQ(rows[1 + i].run, run) << c.what;
        }
    }
}

// The writer opens the file, so the first rows of a run are appended before
// it is open: they wait for it, keep their order and carry this run's
// number, not the last run's or none.
TEST(EventJournalThreadsTest, RowsAppendedBeforeTheWriterOpensTheFileArriveInOrder) {
    test::TempDir dir;
    {
        auto journal = test::OpenJournal(dir);
        journal->Append("studio", "decision", "earlier run");
    }
    int64_t run = 0;
    {
        auto journal = test::OpenJournal(dir);
        // Nothing waits for the writer before or between these appends, so the first ones can come
        // before the file is open.
        for (int i = 0; i < 50; ++i)
            journal->Append("studio", "decision", std::to_string(i));
        // Asked for only after the appends, because Run waits for the file to be opened and would
        // spoil the race if called earlier.
        run = journal->Run();
        // No Flush: closing writes what is left.
    }
    const std::vector<JournalEntry> rows = test::ReadJournal(dir);
    ASSERT_EQ(rows.size(), 51u);
    // The 51 rows are one from the earlier run and 50 from this one, whose number is the next
    // after it.
    EXPECT_EQ(rows[0].run + 1, run);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(rows[1 + i].name, std::to_string(i));
        EXPECT_EQ(rows[1 + i].run, run);
    }
}

TEST(EventJournalThreadsTest, RowsFromManyThreadsKeepEachThreadsOrderAndAllArrive) {
    test::TempDir dir;
    constexpr int kThreads = 4, kRows = 300;
    {
        std::string error;
        auto journal = EventJournal::Open(dir.Path(), error);
        ASSERT_TRUE(journal) << error;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&journal, t] {
                for (int i = 0; i < kRows; ++i) {
                    // Set from all the threads to run alongside Append; the stored game times are
                    // not checked, as the threads may overwrite each other's value.
                    journal->SetGameTime(i);
                    journal->Append("thread" + std::to_string(t), "row", std::to_string(i));
                }
            });
        for (std::thread& th : threads)
            th.join();
        // No Flush: closing writes what is left.
    }
    const std::vector<JournalEntry> rows = test::ReadJournal(dir);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kThreads * kRows));
    std::map<std::string, int> next;
    int64_t lastSequence = 0, lastWall = 0;
    for (const JournalEntry& e : rows) {
        EXPECT_GT(e.sequence, lastSequence);
        EXPECT_GE(e.wallTimeMicros, lastWall);
        lastSequence = e.sequence;
        lastWall = e.wallTimeMicros;
        // Order is checked for each thread on its own: thread0 and thread1 may alternate freely,
        // but each must count up from 0 without a gap.
        EXPECT_EQ(e.name, std::to_string(next[e.service]++)) << e.service;
    }
}

TEST(EventJournalThreadsTest, AppMetricaBuffersFromAnyThreadAndSendsInReportOrder) {
    test::TempDir dir;
    std::string error;
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    ASSERT_TRUE(journal) << error;
    AppMetricaSettings settings;
    settings.maxBufferedEvents = 1000;
    auto metrica = std::make_shared<JournalAppMetrica>(journal, settings);
    metrica->Activate({"k"});
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&metrica, t] {
            for (int i = 0; i < 100; ++i) {
                metrica->ReportEvent("t" + std::to_string(t), std::to_string(i));
                // Sends after i = 9, 19 and so on up to 99, ten times per thread, while the other
                // threads go on reporting. Two sends that overlap must not swap a thread's events.
                if (i % 10 == 9) metrica->SendEventsBuffer();
            }
        });
    for (std::thread& th : threads)
        th.join();
    // Closing sends what is still buffered, and only then can the Flush below put it in the file.
    metrica.reset();
    ASSERT_TRUE(journal->Flush());
    JournalQuery q;
    q.service = "appmetrica";
    std::map<std::string, int> next;
    int count = 0;
    for (const JournalEntry& e : test::ReadJournal(dir, q)) {
        if (e.operation != "report_event") continue;
        ++count;
        EXPECT_EQ(e.parameters, std::to_string(next[e.name]++)) << e.name;
    }
    EXPECT_EQ(count, 300);
}

TEST(EventJournalThreadsTest, AFailedWriteSaysWhySQLiteRefusedIt) {
    test::TempDir dir;
    std::mutex mutex;
    std::vector<std::string> errors;
    const int listener =
        Log::AddListener([&](LogLevel level, std::string_view domain, std::string_view line) {
            // The line can arrive on the journal's writer thread, so the list is locked here and
            // again when it is checked.
            std::lock_guard lock(mutex);
            if (level == LogLevel::Error && domain == "journal") errors.emplace_back(line);
        });
    {
        std::string error;
        auto journal = EventJournal::Open(dir.Path(), error);
        ASSERT_TRUE(journal) << error;
        journal->Append("studio", "decision", "before");
        // Shows that writing worked before the table was dropped, so the failure that follows
        // comes from the drop.
        ASSERT_TRUE(journal->Flush());
        // Another hand takes the table away under the writer.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / EventJournal::kFileName).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "DROP TABLE events", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        journal->Append("studio", "decision", "after");
        EXPECT_FALSE(journal->Flush());
    }
    Log::RemoveListener(listener);
    std::lock_guard lock(mutex);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": no such table: events"), std::string::npos) << errors[0];
    // This is SQLite's text for a success; in the line it would hide the real reason.
    EXPECT_EQ(errors[0].find("not an error"), std::string::npos) << errors[0];
}

} // namespace
} // namespace ka
