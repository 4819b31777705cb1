// Where the dispatcher's failures go when there is no orchestrator: the
// analytics services' error reports.

#include "ads/orchestration/thread_dispatcher.h"
#include "support/analytics_journal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ka {
namespace {

// Queues one callback that throws and one that counts, runs a frame, and reads from a journal what
// the analytics services were told. The failure must reach both services, each in its own format,
// without stopping the callback behind it.
TEST(ThreadDispatcherReportsTest, WithoutAnOrchestratorFailuresReachAppMetricaAndGameAnalytics) {
    Engine engine;
    test::AnalyticsJournal services;
    services.StartClients();
    // Empties the journal of what starting the clients wrote, so the rows below come from the
    // failure alone.
    services.Take();
    int ran = 0;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("no fill"); });
    ThreadDispatcher::Enqueue([&] { ++ran; });
    engine.Step(0.1f);
    EXPECT_EQ(ran, 1);
    const std::vector<JournalEntry> rows = services.Take();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].service, "appmetrica");
    EXPECT_EQ(rows[0].operation, "report_error");
    EXPECT_EQ(rows[0].name, "Dispatcher");
    // Only the beginning is compared, because the stack trace after it varies.
    EXPECT_EQ(rows[0].parameters.rfind(R"({"message":"no fill","stackTrace":")", 0), 0u)
        << rows[0].parameters;
    EXPECT_NE(rows[0].parameters.find("std::runtime_error"), std::string::npos);
    EXPECT_EQ(rows[1].service, "gameanalytics");
    EXPECT_EQ(rows[1].operation, "log");
    EXPECT_EQ(rows[1].name, "Dispatcher : Message = no fill");
    EXPECT_EQ(rows[1].parameters.rfind(R"({"type":"Exception","stackTrace":")", 0), 0u)
        << rows[1].parameters;
}

} // namespace
} // namespace ka
