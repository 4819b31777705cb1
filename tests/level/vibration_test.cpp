#include "level/vibration.h"
#include "services/desktop_android_host.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(VibrationTest, EachOperationReachesTheVibratorThroughTheBridge) {
    auto host = std::make_shared<DesktopAndroidHost>();
    AndroidHost::Install(host);
    Vibration::Vibrate(int64_t{20});
    Vibration::Vibrate();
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
    AndroidHost::Install(nullptr);
}

TEST(VibrationTest, ANewHostIsPickedUpAndNoHostIsHarmless) {
    auto first = std::make_shared<DesktopAndroidHost>();
    AndroidHost::Install(first);
    Vibration::Vibrate(int64_t{20});
    auto second = std::make_shared<DesktopAndroidHost>();
    AndroidHost::Install(second);
    Vibration::Vibrate(int64_t{50});
    EXPECT_EQ(first->VibratorCalls().size(), 1u);
    ASSERT_EQ(second->VibratorCalls().size(), 1u);
    EXPECT_EQ(second->VibratorCalls()[0].milliseconds, 50);

    AndroidHost::Install(nullptr);
    Vibration::Vibrate(int64_t{20}); // logs, does nothing
    EXPECT_EQ(second->VibratorCalls().size(), 1u);
}

} // namespace
} // namespace ka
