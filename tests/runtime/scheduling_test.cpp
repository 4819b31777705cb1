/*
 * Checks the two ways a component can put work off: calls that fire after a delay, and coroutines
 * that the engine resumes as it steps. Both belong to the component that started them, but they
 * differ in lifetime: deactivating the object stops its routines and leaves its delayed calls
 * running. Time moves only when a test steps the engine, so each expected count follows from the
 * step length and the time scale.
 */
#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ka {
namespace {

using ::testing::ElementsAre;

class Ticker final : public Component {
    KA_COMPONENT(Ticker)
public:
    std::vector<std::string>* journal = nullptr;
    int ticks = 0;
    void Tick() {
        ++ticks;
        if (journal)
            journal->push_back("Tick@" + std::to_string(Time::TimeSinceStart()).substr(0, 3));
    }
    // Makes the method reachable by its string, which is how Invoke("Tick", ...) finds it without
    // being handed a callable.
    static void RegisterMethods(MethodTable<Ticker>& t) { t.Add("Tick", &Ticker::Tick); }

    // The coroutine keeps a reference to the log across its waits, so the caller's vector has to
    // outlive the routine.
    Routine Waits(std::vector<std::string>& log) {
        log.push_back("begin");
        co_await WaitForSeconds{0.5f};
        log.push_back("scaled");
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back("real");
        co_await Child(log);
        log.push_back("after child");
    }
    Routine Child(std::vector<std::string>& log) {
        co_await NextFrame{};
        log.push_back("child");
    }
    // Has no end of its own. It counts once when started and once per frame after that, so the
    // count tells how many times it was resumed.
    Routine Forever(int& count) {
        for (;;) {
            ++count;
            co_await NextFrame{};
        }
    }
};
KA_REGISTER_COMPONENT(Ticker)

class SchedulingTest : public ::testing::Test {
protected:
    Engine engine;
    // Declared after the engine because members are initialised in order, and the object needs a
    // running engine to be created in.
    Ticker& ticker = GameObject::Create("ticker").AddComponent<Ticker>();
};

TEST_F(SchedulingTest, NamedCallFiresOnceAfterItsDelay) {
    ticker.Invoke("Tick", 0.25f);
    EXPECT_TRUE(ticker.IsInvoking("Tick"));
    // Two steps reach 0.2, short of the 0.25 delay; the third reaches 0.3 and fires the call.
    engine.Run(0.2f, 0.1f);
    EXPECT_EQ(ticker.ticks, 0);
    engine.Run(0.1f, 0.1f);
    EXPECT_EQ(ticker.ticks, 1);
    engine.Run(1.0f, 0.1f);
    EXPECT_EQ(ticker.ticks, 1);
    EXPECT_FALSE(ticker.IsInvoking("Tick"));
}

TEST_F(SchedulingTest, RepeatingCallsAndCancellation) {
    ticker.InvokeRepeating("Tick", 0.1f, 0.2f);
    // Stops one step past the call at 0.5 and well before the next at 0.7, so rounding in the
    // summed steps can't change the count.
    engine.Run(0.55f, 0.05f); // due at 0.1, 0.3, 0.5
    EXPECT_EQ(ticker.ticks, 3);
    ticker.CancelInvoke("Tick");
    engine.Run(1.0f, 0.05f);
    EXPECT_EQ(ticker.ticks, 3);

    int lambdaCalls = 0;
    ticker.Invoke("a", 0.1f, [&] { ++lambdaCalls; });
    ticker.Invoke("b", 0.1f, [&] { ++lambdaCalls; });
    // With no name given, both pending calls are dropped, whatever they were called.
    ticker.CancelInvoke();
    engine.Run(0.5f, 0.05f);
    EXPECT_EQ(lambdaCalls, 0);
}

// A name belongs to the component that asked: a sibling on the same object
// and a component elsewhere keep their calls of the same name.
TEST_F(SchedulingTest, CancellingTouchesOnlyTheCallersOwnCalls) {
    Ticker& sibling = ticker.GetGameObject().AddComponent<Ticker>();
    Ticker& elsewhere = GameObject::Create("elsewhere").AddComponent<Ticker>();
    for (Ticker* t : {&ticker, &sibling, &elsewhere})
        t->Invoke("Tick", 0.1f);
    ticker.CancelInvoke("Tick");
    EXPECT_FALSE(ticker.IsInvoking("Tick"));
    EXPECT_TRUE(sibling.IsInvoking("Tick"));
    engine.Run(0.2f, 0.05f);
    EXPECT_EQ(ticker.ticks, 0);
    EXPECT_EQ(sibling.ticks, 1);
    EXPECT_EQ(elsewhere.ticks, 1);

    for (Ticker* t : {&ticker, &sibling, &elsewhere})
        t->Invoke("Tick", 0.1f);
    // Cancelling without a name is still limited to the caller: ticker goes from 0 to 1 and
    // elsewhere from 1 to 2, while sibling stays at 1.
    sibling.CancelInvoke();
    engine.Run(0.2f, 0.05f);
    EXPECT_EQ(ticker.ticks, 1);
    EXPECT_EQ(sibling.ticks, 1);
    EXPECT_EQ(elsewhere.ticks, 2);
}

TEST_F(SchedulingTest, CallsFireInDueOrderThenRequestOrder) {
    std::vector<std::string> order;
    ticker.Invoke("late", 0.3f, [&] { order.push_back("late"); });
    ticker.Invoke("first", 0.1f, [&] { order.push_back("first"); });
    ticker.Invoke("second", 0.1f, [&] { order.push_back("second"); });
    // One long step passes all three due times at once, so the order has to come from sorting and
    // not from the frame each call fell in.
    engine.Step(0.5f);
    EXPECT_THAT(order, ElementsAre("first", "second", "late"));
}

TEST_F(SchedulingTest, CallsSurviveDisablingAndDieWithTheComponent) {
    ticker.Invoke("Tick", 0.1f);
    ticker.SetEnabled(false);
    ticker.GetGameObject().SetActive(false);
    engine.Run(0.2f, 0.05f);
    EXPECT_EQ(ticker.ticks, 1);

    Ticker& other = GameObject::Create("other").AddComponent<Ticker>();
    bool fired = false;
    other.Invoke("x", 0.1f, [&] { fired = true; });
    Destroy(other.GetGameObject());
    engine.Run(0.5f, 0.05f);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesDelayedCallsButNotRealTimeRoutines) {
    std::vector<std::string> log;
    bool called = false;
    ticker.Invoke("x", 0.2f, [&] { called = true; });
    Time::SetTimeScale(0);
    // The log is passed as a parameter and not captured: parameters are kept in the coroutine's
    // frame, while captures live in the lambda object, which is gone at the end of this statement.
    ticker.StartRoutine("realtime", [](std::vector<std::string>& l) -> Routine {
        co_await WaitForSecondsRealtime{0.3f};
        l.push_back("real time passed");
    }(log));
    // One real second covers the 0.3 wait, but at scale zero the game clock stays at 0 and the 0.2
    // delay makes no progress.
    engine.Run(1.0f, 0.1f);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.0f);
    EXPECT_THAT(log, ElementsAre("real time passed"));

    Time::SetTimeScale(1);
    engine.Run(0.25f, 0.05f);
    EXPECT_TRUE(called);
}

TEST_F(SchedulingTest, RoutineWaitsInTurnAndAwaitsANestedRoutine) {
    std::vector<std::string> log;
    ticker.StartRoutine("waits", ticker.Waits(log));
    EXPECT_THAT(log, ElementsAre("begin")) << "runs at once up to its first wait";
    engine.Run(0.5f, 0.1f);
    EXPECT_THAT(log, ElementsAre("begin", "scaled"));
    engine.Run(0.5f, 0.1f);
    EXPECT_THAT(log, ElementsAre("begin", "scaled", "real"));
    // Child waits for a frame of its own, and Waits goes on only after it has finished; two steps
    // leave room for both.
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_THAT(log, ElementsAre("begin", "scaled", "real", "child", "after child"));
}

TEST_F(SchedulingTest, StoppingByNameLeavesOtherRoutines) {
    int a = 0, b = 0;
    ticker.StartRoutine("a", ticker.Forever(a));
    ticker.StartRoutine("b", ticker.Forever(b));
    engine.Run(0.3f, 0.1f);
    ticker.StopRoutine("a");
    engine.Run(0.3f, 0.1f);
    // Each routine counts once on starting and once per step: 1 + 3 = 4 for the stopped one, 1 + 3
    // + 3 = 7 for the other.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    ticker.StopAllRoutines();
    engine.Run(0.3f, 0.1f);
    EXPECT_EQ(b, 7);
}

TEST_F(SchedulingTest, DeactivationStopsRoutinesAndInactiveObjectsStartNone) {
    int n = 0;
    ticker.StartRoutine("f", ticker.Forever(n));
    ticker.GetGameObject().SetActive(false);
    engine.Run(0.3f, 0.1f);
    EXPECT_EQ(n, 1);
    // The refused routine doesn't run even up to its first wait, so n keeps the 1 from the routine
    // started earlier.
    EXPECT_FALSE(ticker.StartRoutine("g", ticker.Forever(n)));
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulingTest, RoutineMayStopItselfAndWaitForAnOperation) {
    int steps = 0;
    ticker.StartRoutine("self", [](Ticker& t, int& s) -> Routine {
        ++s;
        co_await NextFrame{};
        ++s;
        // Stopping itself doesn't cut the body short here; it runs on to the next co_await and
        // isn't resumed from there, so the third count is not reached.
        t.StopRoutine("self");
        co_await NextFrame{};
        ++s;
    }(ticker, steps));
    engine.Run(0.5f, 0.1f);
    EXPECT_EQ(steps, 2);

    AsyncOperation op;
    bool resumed = false;
    ticker.StartRoutine([](AsyncOperation o, bool& r) -> Routine {
        co_await o;
        r = true;
    }(op, resumed));
    engine.Step(0.1f);
    EXPECT_FALSE(resumed);
    // The routine holds its own copy of the operation, yet completing this one wakes it: copies
    // share one state. The waiting routine resumes in the next step.
    op.Complete();
    engine.Step(0.1f);
    EXPECT_TRUE(resumed);
}

} // namespace
} // namespace ka
