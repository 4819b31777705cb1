// The journal's writer thread against appenders on several threads.

#include "platform/log.h"
#include "services/event_journal.h"
#include "services/journal_appmetrica.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ka {
namespace {

// Reads the rows back from the directory, not through an open EventJournal. A failed read is
// recorded with its message and the rows gathered so far are still returned, so the caller's own
// checks run as well; the default query sets no filter.
std::vector<JournalEntry> ReadAll(const test::TempDir& dir, JournalQuery query = {}) {
    std::vector<JournalEntry> rows;
    std::string error;
    EXPECT_TRUE(EventJournal::Read(dir.Path(), query, rows, error)) << error;
    return rows;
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
                    journal->SetGameTime(i);
                    journal->Append("thread" + std::to_string(t), "row", std::to_string(i));
                }
            });
        // The lambdas hold the journal by reference, so every thread has to end before the scope
        // closes it.
        for (std::thread& th : threads)
            th.join();
        // No Flush: closing writes what is left.
    }
    const std::vector<JournalEntry> rows = ReadAll(dir);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kThreads * kRows));
    std::map<std::string, int> next;
    int64_t lastSequence = 0, lastWall = 0;
    for (const JournalEntry& e : rows) {
        // Sequence numbers must rise strictly, but wall times may tie, as two rows can be stamped
        // within one microsecond.
        EXPECT_GT(e.sequence, lastSequence);
        EXPECT_GE(e.wallTimeMicros, lastWall);
        lastSequence = e.sequence;
        lastWall = e.wallTimeMicros;
        // A service not seen before starts at 0, so the rows of thread2 must read 0, 1, 2 and so
        // on, however the threads interleave. A lost, repeated or swapped row fails the
        // comparison.
        EXPECT_EQ(e.name, std::to_string(next[e.service]++)) << e.service;
    }
}

TEST(EventJournalThreadsTest, AppMetricaBuffersFromAnyThreadAndSendsInReportOrder) {
    test::TempDir dir;
    std::string error;
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    ASSERT_TRUE(journal) << error;
    AppMetricaSettings settings;
    // Three threads report 300 events in all, fewer than 1000, so the buffer cannot fill up and
    // send on its own: sends come from the calls below and from closing.
    settings.maxBufferedEvents = 1000;
    auto metrica = std::make_shared<JournalAppMetrica>(journal, settings);
    metrica->Activate({"k"});
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&metrica, t] {
            for (int i = 0; i < 100; ++i) {
                metrica->ReportEvent("t" + std::to_string(t), std::to_string(i));
                if (i % 10 == 9) metrica->SendEventsBuffer();
            }
        });
    for (std::thread& th : threads)
        th.join();
    // The threads captured the pointer by reference, so this drops its last owner, and whatever is
    // still buffered goes to the journal before the Flush.
    metrica.reset();
    ASSERT_TRUE(journal->Flush());
    JournalQuery q;
    q.service = "appmetrica";
    std::map<std::string, int> next;
    int count = 0;
    for (const JournalEntry& e : ReadAll(dir, q)) {
        // Activation leaves a row under the same service, which must not be counted among the 300
        // reports.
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
            std::lock_guard lock(mutex);
            if (level == LogLevel::Error && domain == "journal") errors.emplace_back(line);
        });
    {
        std::string error;
        auto journal = EventJournal::Open(dir.Path(), error);
        ASSERT_TRUE(journal) << error;
        journal->Append("studio", "decision", "before");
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
    // The failed Flush and the closing of the journal with its row unwritten must together log one
    // error, not two.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(": no such table: events"), std::string::npos) << errors[0];
    // SQLite gives this text when the last result was a success, so finding it would mean the
    // reason was not taken from the call that failed.
    EXPECT_EQ(errors[0].find("not an error"), std::string::npos) << errors[0];
}

} // namespace
} // namespace ka
