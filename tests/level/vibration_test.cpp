/*
 * Checks that the static vibration calls reach whichever Android host is registered with the
 * current engine's services. The desktop host records the calls it gets, and the tests read them
 * back. Each host is registered after its engine exists, and a later host or engine has to take
 * effect on the very next call.
 */
#include "level/vibration.h"
#include "platform/engine.h"
#include "services/desktop/desktop_android_host.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(VibrationTest, EachOperationReachesTheVibratorThroughTheBridge) {
    Engine engine;
    auto host = std::make_shared<DesktopAndroidHost>();
    Services().Set<AndroidHost>(host);
    Vibration::Vibrate(int64_t{20});
    Vibration::Vibrate();
    // The pattern alternates waiting and buzzing, in milliseconds, beginning with a wait; -1 plays
    // it once without repeating.
    Vibration::Vibrate({0, 50, 100, 50}, -1);
    Vibration::Cancel();

    using K = VibratorCall::Kind;
    const auto& calls = host->VibratorCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, K::Duration);
    EXPECT_EQ(calls[0].milliseconds, 20);
    EXPECT_EQ(calls[1].kind, K::Default);
    EXPECT_EQ(calls[2].kind, K::Pattern);
    EXPECT_EQ(calls[2].pattern, (std::vector<int64_t>{0, 50, 100, 50}));
    EXPECT_EQ(calls[2].milliseconds, 100);
    EXPECT_EQ(calls[3].kind, K::Cancel);
}

TEST(VibrationTest, ANewHostIsPickedUpAndNoHostIsHarmless) {
    Engine engine;
    auto first = std::make_shared<DesktopAndroidHost>();
    Services().Set<AndroidHost>(first);
    Vibration::Vibrate(int64_t{20});
    auto second = std::make_shared<DesktopAndroidHost>();
    Services().Set<AndroidHost>(second);
    Vibration::Vibrate(int64_t{50});
    // The first host keeps its single call, so the second request went to the new host alone.
    EXPECT_EQ(first->VibratorCalls().size(), 1u);
    ASSERT_EQ(second->VibratorCalls().size(), 1u);
    EXPECT_EQ(second->VibratorCalls()[0].milliseconds, 50);

    Services().Set<AndroidHost>(nullptr);
    Vibration::Vibrate(int64_t{20}); // logs, does nothing
    EXPECT_EQ(second->VibratorCalls().size(), 1u);
}

TEST(VibrationTest, ANewEngineAsksItsOwnHost) {
    auto first = std::make_shared<DesktopAndroidHost>();
    {
        Engine engine;
        Services().Set<AndroidHost>(first);
        Vibration::Vibrate(int64_t{20});
    }
    // The first engine is gone by now, so a host remembered from it would receive the call below
    // and fail the counts.
    Engine next;
    auto second = std::make_shared<DesktopAndroidHost>();
    Services().Set<AndroidHost>(second);
    Vibration::Vibrate(int64_t{30});
    EXPECT_EQ(first->VibratorCalls().size(), 1u);
    ASSERT_EQ(second->VibratorCalls().size(), 1u);
    EXPECT_EQ(second->VibratorCalls()[0].milliseconds, 30);
}

} // namespace
} // namespace ka
