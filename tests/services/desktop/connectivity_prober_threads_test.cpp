// The desktop's connectivity checker against probe servers on 127.0.0.1:
// the expected answer, another answer, none; its events on the main thread;
// its interval, stop-on-success and a prober that goes mid-check.

#include "ads/orchestration/thread_dispatcher.h"
#include "services/desktop/connectivity_prober.h"
#include "support/local_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace ka {
namespace {

using S = ConnectivityStatus;
using R = NetworkReachability;

// Options for one probe against a test server. The interval and timeout are far below a second so
// that several checks, or one that hangs, fit into a short test. Reachability is a fixed answer,
// so the machine's own network has no say in the results.
ConnectivityProberOptions Probe(const std::string& url) {
    ConnectivityProberOptions o;
    o.probeUrl = url;
    o.expectedStatus = 204;
    o.intervalSeconds = 0.05f;
    o.timeoutSeconds = 0.5f;
    o.reachability = [] { return R::ReachableViaLocalAreaNetwork; };
    return o;
}

TEST(ConnectivityCheckTest, TheProbesAnswerTellsConnectedFromWalledGardenFromNothing) {
    test::LocalHttpServer probe;
    probe.Set(204, "");
    EXPECT_EQ(ConnectivityProber::CheckOnce(Probe(probe.Url("/generate_204"))).status,
              S::Connected);
    probe.Set(200, "<html>log in to continue</html>");
    EXPECT_EQ(ConnectivityProber::CheckOnce(Probe(probe.Url())).status, S::WalledGarden);

    ConnectivityProberOptions body = Probe(probe.Url());
    body.expectedStatus = 200;
    body.expectedBody = "ok";
    probe.Set(200, "ok");
    EXPECT_EQ(ConnectivityProber::CheckOnce(body).status, S::Connected);
    probe.Set(200, "not ok");
    EXPECT_EQ(ConnectivityProber::CheckOnce(body).status, S::WalledGarden);

    // The inner block destroys its server while the port number outlives it, so the address below
    // is well formed but nothing is expected to listen there.
    int closedPort = 0;
    {
        test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    const auto none = ConnectivityProber::CheckOnce(
        Probe("http://127.0.0.1:" + std::to_string(closedPort) + "/generate_204"));
    EXPECT_EQ(none.status, S::NoDnsConnection);
    // Reachability comes from the options' function and is reported even when the probe got no
    // answer, so the two values can disagree.
    EXPECT_EQ(none.reachability, R::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(ConnectivityProber::CheckOnce(Probe("not an address")).status, S::NoDnsConnection);
}

// Drain runs in the destructor's body: after a test's own prober is gone, but before the engine
// and the probe server are destroyed.
class ProberTest : public ::testing::Test {
protected:
    Engine engine;
    test::LocalHttpServer probe;
    ProberTest() { ThreadDispatcher::Initialize(); }
    ~ProberTest() override { ThreadDispatcher::Drain(); }

    /// Frames until `done` holds (bounds a hang; measures nothing).
    bool FramesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            // The prober's events are queued through ThreadDispatcher::Enqueue and need frames to
            // be delivered, while the sleep gives the real check time to finish.
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(ProberTest, ChecksGoOnAtTheIntervalAndTheirEventsArriveOnTheMainThread) {
    probe.Set(204, "");
    ConnectivityProber prober(Probe(probe.Url()), ThreadDispatcher::Enqueue);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<S> changes;
    int finished = 0, offMain = 0;
    // The handlers write plain ints and a vector without a lock, which holds only because the
    // events come on this same thread; offMain counts those that do not.
    prober.AddStatusChanged([&](S s) {
        offMain += std::this_thread::get_id() != main;
        changes.push_back(s);
    });
    prober.AddCheckFinished([&] {
        offMain += std::this_thread::get_id() != main;
        ++finished;
    });
    EXPECT_EQ(prober.Status(), S::PendingCheck);
    prober.StartConnectionCheck(false, true);
    ASSERT_TRUE(FramesUntil([&] { return finished >= 3; }));
    EXPECT_EQ(prober.Status(), S::Connected);
    EXPECT_EQ(prober.Reachability(), R::ReachableViaLocalAreaNetwork);
    // Three or more checks have finished by now, but PendingCheck became Connected once, so the
    // list holds one entry.
    EXPECT_EQ(changes, std::vector<S>{S::Connected}) << "the event only on a change";

    // 302 is not the expected 204, so the next check turns Connected into WalledGarden and a
    // second change is reported.
    probe.Set(302, "");
    ASSERT_TRUE(FramesUntil([&] { return prober.Status() == S::WalledGarden; }));
    EXPECT_EQ(changes.back(), S::WalledGarden);
    EXPECT_EQ(offMain, 0);
    prober.Stop();
}

TEST_F(ProberTest, StopOnSuccessEndsTheChecksAtTheFirstConnectedResult) {
    probe.Set(204, "");
    ConnectivityProber prober(Probe(probe.Url()), ThreadDispatcher::Enqueue);
    int finished = 0;
    prober.AddCheckFinished([&] { ++finished; });
    prober.StartConnectionCheck(true, false);
    ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
    const int asked = probe.requests;
    for (int i = 0; i < 50; ++i) { // ten intervals and more
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The request count was taken after the first check finished, so a further check during the
    // wait would show here even if its event got lost.
    EXPECT_EQ(probe.requests, asked);
    EXPECT_EQ(finished, 1);
    // Started again, it checks again.
    prober.StartConnectionCheck(true, false);
    EXPECT_TRUE(FramesUntil([&] { return finished == 2; }));
}

TEST_F(ProberTest, AProberThatGoesMidCheckLeavesNothingBehindForTheGame) {
    probe.Set(204, "", true); // the check hangs until the read times out
    int finished = 0;
    {
        ConnectivityProber prober(Probe(probe.Url()), ThreadDispatcher::Enqueue);
        // The counter is declared outside the block, so a handler called after the prober is gone
        // would still have a valid int to raise, and the test would see it.
        prober.AddCheckFinished([&] { ++finished; });
        prober.StartConnectionCheck(false, true);
        // Waits until the server has the request, so that leaving the block destroys the prober
        // while its check is still waiting for an answer.
        FramesUntil([&] { return probe.requests > 0; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // past the read timeout
    // Anything the ended check had queued would be delivered in these frames, so a count of zero
    // afterwards means the handler was not called.
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(finished, 0);
    probe.Set(204, "", false);
}

} // namespace
} // namespace ka
