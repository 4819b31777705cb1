// The dispatcher on the main thread alone: when it drains, in what order,
// and what a failing callback does.

#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/log.h"
#include "support/analytics_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ka {
namespace {

/// Collects log lines of one domain while it lives.
class LogLines {
public:
    explicit LogLines(std::string domain) : m_domain(std::move(domain)) {
        // The callback holds this, so the object must not move, and the destructor has to remove
        // the listener before the members go.
        m_id = Log::AddListener([this](LogLevel, std::string_view d, std::string_view m) {
            if (d == m_domain) lines.emplace_back(m);
        });
    }
    ~LogLines() { Log::RemoveListener(m_id); }
    std::vector<std::string> lines;

private:
    std::string m_domain;
    int m_id;
};

/// Counts the components LateUpdate reaches, to tell the drain comes later.
class LateCounter final : public Component {
    KA_COMPONENT(LateCounter)
public:
    // Must be set before the first frame, since LateUpdate writes through it without a check.
    int* lateUpdates = nullptr;
    void LateUpdate() override { ++*lateUpdates; }
};
KA_REGISTER_COMPONENT(LateCounter)

class ThreadDispatcherTest : public ::testing::Test {
protected:
    ~ThreadDispatcherTest() override {
        // The queue is static and outlives the engine, so it is emptied here for the next test. A
        // test may have left its dispatcher disabled, hence Initialize first, while the engine
        // member still exists.
        ThreadDispatcher::Initialize();
        ThreadDispatcher::Drain();
    }
    Engine engine;
};

TEST_F(ThreadDispatcherTest, RunsAfterEveryLateUpdateOnceTheObjectExistsAndInOrder) {
    std::vector<std::string> order;
    int lateUpdates = 0;
    GameObject::Create("late").AddComponent<LateCounter>().lateUpdates = &lateUpdates;
    // The counter is read when the callback runs, not when it is queued, so the number in each
    // entry tells how many late updates came before the drain.
    ThreadDispatcher::Enqueue([&] { order.push_back("a" + std::to_string(lateUpdates)); });
    engine.Step(0.1f);
    EXPECT_TRUE(order.empty()) << "queued before Initialize: waits for the dispatcher object";

    ThreadDispatcher::Initialize();
    ThreadDispatcher::Initialize();
    EXPECT_EQ(FindObjectsOfType<ThreadDispatcher>().size(), 1u) << "a second Initialize adds none";
    ThreadDispatcher::Enqueue([&] {
        order.push_back("b" + std::to_string(lateUpdates));
        // Queued from inside the drain: runs in the same drain, last.
        ThreadDispatcher::Enqueue([&] { order.push_back("d" + std::to_string(lateUpdates)); });
    });
    ThreadDispatcher::Enqueue(nullptr); // an empty callback is skipped
    ThreadDispatcher::Enqueue([&] { order.push_back("c" + std::to_string(lateUpdates)); });
    engine.Step(0.1f);
    // The first frame raised the counter to 1 without draining, and the second raised it to 2
    // before the drain. A drain ahead of LateUpdate would give a1. The nested callback joined the
    // tail while c was still waiting, so d comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"a2", "b2", "c2", "d2"}));

    GameObject& dispatcher = FindObjectsOfType<ThreadDispatcher>().front()->GetGameObject();
    EXPECT_EQ(&dispatcher.GetScene(), &SceneManager::PersistentScene());
}

TEST_F(ThreadDispatcherTest, DisablingTheObjectStopsDrainsUntilANewOneIsMade) {
    ThreadDispatcher::Initialize();
    ThreadDispatcher* first = FindObjectOfType<ThreadDispatcher>();
    // Disabling gives up the initialised state, which is what allows the later Initialize to make
    // a second object. The disabled one stays in the scene, hence the count of two.
    first->SetEnabled(false);
    EXPECT_FALSE(ThreadDispatcher::IsInitialized());
    int ran = 0;
    ThreadDispatcher::Enqueue([&] { ++ran; });
    engine.Step(0.1f);
    // The callback is held, not lost: it runs once, in the first frame after the new dispatcher is
    // made.
    EXPECT_EQ(ran, 0);
    ThreadDispatcher::Initialize();
    EXPECT_EQ(FindObjectsOfType<ThreadDispatcher>().size(), 2u);
    engine.Step(0.1f);
    EXPECT_EQ(ran, 1);
}

TEST_F(ThreadDispatcherTest, AFailingCallbackIsReportedAndTheNextStillRuns) {
    ThreadDispatcher::Initialize();
    int ran = 0;
    {
        // No orchestrator: the failure goes to the error report (the log).
        LogLines log("Dispatcher");
        ThreadDispatcher::Enqueue([] { throw std::runtime_error("no fill"); });
        ThreadDispatcher::Enqueue([&] { ++ran; });
        // Not derived from std::exception, so it has no message to report. It must still be
        // caught, and its report names the type.
        ThreadDispatcher::Enqueue([] { throw 42; });
        ThreadDispatcher::Enqueue([&] { ++ran; });
        engine.Step(0.1f);
        EXPECT_EQ(ran, 2);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].rfind("Dispatcher : Message = no fill\n", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find("std::runtime_error"), std::string::npos);
        EXPECT_NE(log.lines[1].find("int"), std::string::npos);
    }

    // With the analytics services: their error reports, and no log line.
    auto reports = std::make_shared<test::AnalyticsErrors>();
    {
        ScopedService<AppMetricaSdk> metrica(reports);
        ScopedService<GameAnalyticsSdk> ga(reports);
        LogLines log("Dispatcher");
        ThreadDispatcher::Enqueue([] { throw std::runtime_error("no fill"); });
        ThreadDispatcher::Enqueue([&] { ++ran; });
        engine.Step(0.1f);
        EXPECT_EQ(ran, 3);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(reports->metrica, std::vector<std::string>{"Dispatcher|no fill|trace"});
        EXPECT_EQ(reports->ga,
                  std::vector<std::string>{"Dispatcher : Message = no fill|trace|exception"});
    }

    // From here an orchestrator exists, and failures go to its debug log under the ads domain. Its
    // ShowDebugLogs switch decides whether they are written, but the callback after a failure runs
    // either way.
    RemoteValues& remote = GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
    LogLines ads("ads");
    remote.ShowDebugLogs = false;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("quiet"); });
    ThreadDispatcher::Enqueue([&] { ++ran; });
    engine.Step(0.1f);
    EXPECT_EQ(ran, 4);
    EXPECT_TRUE(ads.lines.empty()) << "with the orchestrator and debug logs off: nothing";

    remote.ShowDebugLogs = true;
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("loud"); });
    ThreadDispatcher::Enqueue([&] { ++ran; });
    engine.Step(0.1f);
    EXPECT_EQ(ran, 5);
    // The orchestrator path writes the message and the trace as two lines, whereas the plain log
    // report above holds both in one line with a line break between them.
    ASSERT_EQ(ads.lines.size(), 2u);
    EXPECT_EQ(ads.lines[0], "Dispatcher : Message = loud");
    EXPECT_NE(ads.lines[1].find("std::runtime_error"), std::string::npos);
}

} // namespace
} // namespace ka
