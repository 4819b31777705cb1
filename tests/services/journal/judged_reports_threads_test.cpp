// Judged reports arrive from SDK and worker threads while the main thread
// reads the run's count of rejected ones.

#include "services/journal/journal_firebase.h"
#include "services/journal/journal_gameanalytics.h"
#include "support/journal_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ka {
namespace {

TEST(JudgedReportsThreadsTest, TheRejectedCountMatchesTheRowsWhateverThreadsSentThem) {
    test::TempDir dir;
    constexpr int kThreads = 4, kReports = 200;
    auto journal = test::OpenJournal(dir);
    FirebaseSettings manual;
    manual.manual = true;
    JournalFirebase firebase(journal, manual);
    JournalGameAnalytics ga(journal, {});
    ga.Initialize();
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kReports; ++i) {
                // Every other report breaks a rule of its service.
                if (t % 2 == 0)
                    firebase.LogEvent(i % 2 ? "Level_Start" : "Level Start");
                else
                    ga.NewAdEvent(GAAdAction::Show, GAAdType::Banner, i % 2 ? "admob" : "Admob",
                                  "Banner");
            }
        });
    // The count only grows while they send.
    int64_t last = 0;
    std::thread reader([&] {
        while (!done.load()) {
            int64_t now = 0;
            for (const auto& [service, n] : journal->RejectedByService())
                now += n;
            EXPECT_GE(now, last);
            last = now;
        }
    });
    for (std::thread& th : threads)
        th.join();
    done = true;
    reader.join();
    const std::map<std::string, int64_t> counted = journal->RejectedByService();
    EXPECT_EQ(counted.at("firebase"), kReports);
    EXPECT_EQ(counted.at("gameanalytics"), kReports);
    journal->Flush();
    JournalQuery rejected;
    rejected.rejected = true;
    EXPECT_EQ(test::ReadJournal(dir, rejected).size(), static_cast<std::size_t>(2 * kReports));
}

} // namespace
} // namespace ka
