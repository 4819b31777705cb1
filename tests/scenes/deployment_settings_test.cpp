// The deployment settings file: the one under assets/ fits every
// component it names, a run's switches go on top, and a bad file or
// section is said.

#include "scenes/deployment_settings.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"
#include "services/desktop/connectivity_prober.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ka {
namespace {

// Collects the error lines logged under "settings" while it lives. Create it before the call to be
// watched, since earlier lines are not seen.
class SettingsErrors {
public:
    SettingsErrors() {
        // The listener holds this object's address, so the object must stay where it was built
        // until the destructor removes the listener. The message is copied into a string because a
        // view need not outlast the call.
        m_id = Log::AddListener([this](LogLevel level, std::string_view d, std::string_view m) {
            if (d == "settings" && level == LogLevel::Error) lines.emplace_back(m);
        });
    }
    ~SettingsErrors() { Log::RemoveListener(m_id); }
    std::vector<std::string> lines;

private:
    int m_id;
};

TEST(DeploymentSettingsTest, TheShippedFileFitsEveryComponentItNames) {
    std::string error;
    const auto settings = DeploymentSettings::Load(DeploymentSettings::DefaultFile(), error);
    ASSERT_TRUE(settings) << error;
    // Failures of the load come back through the error string; those of a single section are
    // logged when it is applied, so listening starts between the two.
    SettingsErrors errors;
    RemoteValues remote;
    settings->ApplyTo(remote);
    DeviceRamCheck ram;
    settings->ApplyTo(ram);
    GoogleAdMobController admob;
    settings->ApplyTo(admob);
    MaxMediationController max;
    settings->ApplyTo(max);
    RemoteConfigSettings config;
    settings->Read("RemoteConfig", config);
    ConnectivitySettings net;
    settings->Read("Connectivity", net);
    // The first line is read only when the check fails, which means there is at least one.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    // A quiet log does not show that anything was read, so a few values from the sections are
    // checked as well.
    EXPECT_FALSE(remote.TestAds);
    EXPECT_FALSE(remote.ShowDebugLogs);
    EXPECT_FALSE(remote.CheckInternet);
    EXPECT_FLOAT_EQ(ram.deviceMemNeeded, 1024);
    EXPECT_EQ(max.RewardedAdUnitId.size(), 16u);
    EXPECT_FALSE(admob.Admob_Interstitial_Id.empty());
    EXPECT_GT(net.intervalSeconds, 0);
    EXPECT_FALSE(net.probeUrl.empty());
    EXPECT_GT(config.readTimeoutSeconds, 0);
}

TEST(DeploymentSettingsTest, ARunsSwitchesGoOnTopOfTheFile) {
    std::string error;
    auto settings = DeploymentSettings::Parse(
        R"({"RemoteValues":{"TestAds":false,"TimeAfterShowAd":2}})", "test", error);
    ASSERT_TRUE(settings) << error;
    // Values are given as text and read as the field's own type. TestAds replaces a value in the
    // file, ShowDebugLogs adds one the file lacks, and TimeAfterShowAd keeps its 2. Switches are
    // set before ApplyTo, which copies what is there at that moment.
    settings->Set("RemoteValues", "TestAds", "true");
    settings->Set("RemoteValues", "ShowDebugLogs", "true");
    RemoteValues remote;
    settings->ApplyTo(remote);
    EXPECT_TRUE(remote.TestAds);
    EXPECT_TRUE(remote.ShowDebugLogs);
    EXPECT_FLOAT_EQ(remote.TimeAfterShowAd, 2);
}

// A settings file that names no probe gets none, so that a run probes no
// outside host unless told to; the shipped file names one (above).
TEST(DeploymentSettingsTest, NoProbeIsLookedUpUnlessTheSettingsNameOne) {
    // Two ways of naming no probe: the section is absent, or it is there without the field.
    const char* texts[] = {"{}", R"({"Connectivity":{"intervalSeconds":5}})"};
    for (const char* text : texts) {
        std::string error;
        auto settings = DeploymentSettings::Parse(text, "mine.json", error);
        ASSERT_TRUE(settings) << error;
        ConnectivitySettings net;
        settings->Read("Connectivity", net);
        EXPECT_EQ(net.probeUrl, "") << text;
    }
    EXPECT_EQ(ConnectivityProberOptions().probeUrl, "");
    // With an empty probe address the check reports NoDnsConnection, so code that reads the status
    // sees no connection, not an error of its own.
    EXPECT_EQ(ConnectivityProber::CheckOnce(ConnectivityProberOptions()).status,
              ConnectivityStatus::NoDnsConnection);
}

TEST(DeploymentSettingsTest, ABadFileOrSectionIsSaidAndChangesNothing) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(DeploymentSettings::Load(dir / "missing.json", error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. It is valid JSON, but a section has to be an object, and 3 is refused at load.
    std::ofstream(dir / "bad.json") << R"({"RemoteValues":3})";
    EXPECT_FALSE(DeploymentSettings::Load(dir / "bad.json", error));
    EXPECT_NE(error.find("RemoteValues"), std::string::npos) << error;

    // Here the section is an object, so parsing succeeds; the wrong type of one field comes to
    // light only when the section is applied.
    auto settings = DeploymentSettings::Parse(
        R"({"DeviceRamCheck":{"deviceMemNeeded":512,"No_Ads_Threshold":"lots"}})", "odd.json",
        error);
    ASSERT_TRUE(settings);
    SettingsErrors errors;
    DeviceRamCheck ram;
    // 7 is neither the file's 512 nor left to the default, so a half-applied section would show:
    // the good field stands before the bad one.
    ram.deviceMemNeeded = 7;
    settings->ApplyTo(ram);
    EXPECT_FLOAT_EQ(ram.deviceMemNeeded, 7) << "all or nothing";
    // Asserted, not expected, because the lines below index the first entry.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("odd.json"), std::string::npos);
    EXPECT_NE(errors.lines[0].find("No_Ads_Threshold"), std::string::npos);
}

} // namespace
} // namespace ka
