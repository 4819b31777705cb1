// The simulated networks' settings: keys per format and per network, from
// KEY=VALUE and from a JSON file, all or nothing.

#include "services/ads/ad_sim_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ka {
namespace {

// Checks how the simulated networks' settings are parsed and read back. Text goes in through
// SetAssignment as one dotted key and its value, or through LoadFile as nested JSON objects, and
// comes out through Network and then Format. A refused input returns false, fills the error string
// and leaves the earlier values standing.
TEST(AdSimSettingsTest, KeysSetOneFormatOrEveryFormatOfANetwork) {
    AdSimSettings s;
    std::string error;
    ASSERT_TRUE(s.SetAssignment("admob.interstitial.fill=0.25", &error)) << error;
    // With no format in the key the value reaches the network's formats together, which is why
    // banner and app_open both read 1.5 below. The fill above names interstitial, so banner keeps
    // its default of 1.0.
    ASSERT_TRUE(s.SetAssignment("admob.latency=1.5", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.banner.error_codes=0,2,3", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.rewarded.paid_micros=5000", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.rewarded.currency=EUR", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.seed=42", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.manual=true", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("max.app_open.error_codes=-1009,204", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("admob.callback_threads=8", &error)) << error;
    // 64 and 1 are the two ends of the accepted range, since the next test refuses 65 and 0. The
    // second assignment replaces the first, so 1 is read back.
    ASSERT_TRUE(s.SetAssignment("max.callback_threads=64", &error)) << error;
    ASSERT_TRUE(s.SetAssignment("max.callback_threads=1", &error)) << error;

    const AdNetworkSimSettings& admob = s.Network("admob");
    EXPECT_DOUBLE_EQ(admob.Format("interstitial").fill, 0.25);
    EXPECT_DOUBLE_EQ(admob.Format("banner").fill, 1.0);
    EXPECT_FLOAT_EQ(admob.Format("banner").latency, 1.5f);
    EXPECT_FLOAT_EQ(admob.Format("app_open").latency, 1.5f);
    EXPECT_EQ(admob.Format("banner").errorCodes, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(admob.Format("rewarded").paidMicros, 5000);
    EXPECT_EQ(admob.Format("rewarded").currency, "EUR");
    EXPECT_EQ(admob.seed, 42u);
    EXPECT_TRUE(admob.manual);
    EXPECT_EQ(s.Network("max").Format("app_open").errorCodes, (std::vector<int>{-1009, 204}));
    EXPECT_EQ(admob.callbackThreads, 8);
    EXPECT_EQ(s.Network("max").callbackThreads, 1);
    // A fresh object still gives the default of 3, so the 1 set above belongs to s alone.
    EXPECT_EQ(AdSimSettings().Network("max").callbackThreads, 3);
    EXPECT_FALSE(s.Network("max").manual) << "networks are apart";
}

TEST(AdSimSettingsTest, BadKeysAndValuesAreRefusedAndChangeNothing) {
    // Fill must lie within 0 to 1. NaN needs its own care, because it compares false with
    // everything and would slip past a plain "less than zero" check. Lower-case usd and the
    // overlong DOLLAR are refused where EUR is taken. The last entry is a valid key in the wrong
    // place: the thread count belongs to a network, not to a format.
    constexpr const char* kBad[] = {
        "admob.interstitial.fill=1.5",
        "admob.interstitial.fill=abc",
        "admob.interstitial.fill=",
        "admob.banner.latency=-1",
        "admob.banner.latency=nan",
        "admob.banner.currency=usd",
        "admob.banner.currency=DOLLAR",
        "admob.banner.error_codes=1,,2",
        "admob.banner.paid_micros=-5",
        "admob.video.fill=1",
        "admob.banner.colour=red",
        "unity.banner.fill=1",
        "fill=1",
        "admob.fill",
        "admob.manual=perhaps",
        "admob.callback_threads=0",
        "admob.callback_threads=65",
        "admob.callback_threads=-3",
        "admob.callback_threads=2.5",
        "admob.callback_threads=eight",
        "admob.callback_threads=",
        "admob.banner.callback_threads=4",
    };
    for (const char* bad : kBad) {
        // Each input gets new settings, so the checks compare against untouched defaults and one
        // bad value cannot hide the effect of another.
        AdSimSettings s;
        std::string error;
        EXPECT_FALSE(s.SetAssignment(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_DOUBLE_EQ(s.Network("admob").Format("interstitial").fill, 1.0) << bad;
        EXPECT_FLOAT_EQ(s.Network("admob").Format("banner").latency, 0.3f) << bad;
        EXPECT_EQ(s.Network("admob").callbackThreads, 3) << bad;
    }
}

TEST(AdSimSettingsTest, AFileOfNestedObjectsIsReadWhollyOrNotAtAll) {
    test::TempDir dir;
    {
        // The stream is a temporary that is destroyed at the end of the statement, so the file is
        // flushed and closed before LoadFile opens it.
        std::ofstream(dir / "good.json")
            << R"({"admob": {"seed": 7, "close_delay": 1, "callback_threads": 8, "banner": {"fill": 0.5,
                  "error_codes": [3, 2]}, "rewarded": {"currency": "GBP"}}})";
        // The seed is valid and stands ahead of the fill of 2, which is out of range. A loader
        // that applied keys as it met them would leave seed 9 behind instead of 7.
        std::ofstream(dir / "bad.json") << R"({"admob": {"seed": 9, "banner": {"fill": 2}}})";
        std::ofstream(dir / "broken.json") << "{\"admob\": ";
    }
    AdSimSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(dir / "good.json", &error)) << error;
    EXPECT_EQ(s.Network("admob").seed, 7u);
    EXPECT_FLOAT_EQ(s.Network("admob").closeDelay, 1.0f);
    EXPECT_EQ(s.Network("admob").callbackThreads, 8);
    EXPECT_DOUBLE_EQ(s.Network("admob").Format("banner").fill, 0.5);
    EXPECT_EQ(s.Network("admob").Format("banner").errorCodes, (std::vector<int>{3, 2}));
    EXPECT_EQ(s.Network("admob").Format("rewarded").currency, "GBP");

    EXPECT_FALSE(s.LoadFile(dir / "bad.json", &error));
    // The message has to name both the file and the full dotted key, so that a nested value can be
    // found.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("admob.banner.fill"), std::string::npos) << error;
    EXPECT_EQ(s.Network("admob").seed, 7u) << "nothing of a bad file is applied";
    EXPECT_FALSE(s.LoadFile(dir / "broken.json", &error));
    EXPECT_FALSE(s.LoadFile(dir / "missing.json", &error));
    EXPECT_EQ(s.Network("admob").seed, 7u);
}

} // namespace
} // namespace ka
