/*
 * Passes hand-made ad infos to ReportMaxRevenue and reads what arrives at three recorders, which
 * take the place of Adjust, Firebase and AppMetrica through scoped services. Placement names come
 * from a RemoteValues component made in SetUp, so a test sets the names it needs before it
 * reports. One test checks a single report field by field, and another repeats the call for five
 * formats. The rest cover a placement without a name and the mapping from ad formats to AppMetrica
 * types.
 */
#include "ads/networks/max_revenue_report.h"

#include "ads/networks/appmetrica_analytics.h"
#include "ads/orchestration/remote_values.h"
#include "platform/services.h"
#include "support/fresh_prefs.h"
#include "support/recording_analytics.h"

#include <gtest/gtest.h>

#include <variant>

namespace ka {
namespace {

// Everything but the format is fixed, so the expected network, unit and revenue in the tests are
// these same literals.
MaxAdInfo Info(std::string format) {
    MaxAdInfo info;
    info.adUnitIdentifier = "9e8d7c6b5a4f3021";
    info.adFormat = std::move(format);
    info.networkName = "Unity Ads";
    info.revenue = 0.0125;
    return info;
}

class MaxRevenueReportTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<test::AdjustRecorder> adjust = std::make_shared<test::AdjustRecorder>();
    std::shared_ptr<test::FirebaseRecorder> firebase = std::make_shared<test::FirebaseRecorder>();
    std::shared_ptr<test::AppMetricaRecorder> appMetrica =
        std::make_shared<test::AppMetricaRecorder>();
    // Members initialise in declaration order, so the recorders have to stand above the services
    // that are built from them.
    ScopedService<AdjustSdk> adjustService{adjust};
    ScopedService<FirebaseSdk> firebaseService{firebase};
    ScopedService<AppMetricaSdk> appMetricaService{appMetrica};
    RemoteValues* remote = nullptr;

    void SetUp() override {
        remote = &GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
    }
    // Each comparison adds 0 or 1, so AppMetrica events with other names do not disturb the count.
    std::size_t PlacementEvents() const {
        std::size_t n = 0;
        for (const auto& e : appMetrica->events)
            n += e.name == "Ads_Placements";
        return n;
    }
};

TEST_F(MaxRevenueReportTest, AnInterstitialImpressionReachesEveryService) {
    remote->Intersitital_PlacementName = "GameOverStart_Interstitial_Ad";
    ReportMaxRevenue(MaxAdFormat::Interstitial, Info("INTER"));

    ASSERT_EQ(firebase->events.size(), 2u);
    EXPECT_EQ(firebase->events[0].name, "ad_impression");
    EXPECT_EQ(firebase->events[1].name, "paid_ad_impression");
    // The order is part of the check: names are compared by position, and the value checks below
    // index the parameters in this same order.
    const std::vector<std::string> names{"ad_platform", "ad_source", "ad_unit_name",
                                         "ad_format",   "value",     "currency"};
    for (const auto& event : firebase->events) {
        // This has to be an ASSERT, because the reads that follow would run past the end of a
        // shorter list.
        ASSERT_EQ(event.parameters.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(event.parameters[i].name, names[i]);
        // std::get throws when the variant holds another type, so these lines check the type along
        // with the value. The revenue, for one, has to arrive as a double and not as text.
        EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "AppLovin");
        EXPECT_EQ(std::get<std::string>(event.parameters[1].value), "Unity Ads");
        EXPECT_EQ(std::get<std::string>(event.parameters[2].value), "9e8d7c6b5a4f3021");
        EXPECT_EQ(std::get<std::string>(event.parameters[3].value), "INTER");
        EXPECT_EQ(std::get<double>(event.parameters[4].value), 0.0125);
        EXPECT_EQ(std::get<std::string>(event.parameters[5].value), "USD");
    }

    ASSERT_EQ(adjust->revenue.size(), 1u);
    const AdjustAdRevenue& a = adjust->revenue[0];
    EXPECT_EQ(a.source, "applovin_max_sdk");
    EXPECT_EQ(a.revenue, 0.0125);
    EXPECT_EQ(a.currency, "USD");
    EXPECT_EQ(a.adRevenueNetwork, "Unity Ads");
    // The unit is the format and the ad unit id joined by an underscore, so one id used for two
    // formats would still give two units.
    EXPECT_EQ(a.adRevenueUnit, "INTER_9e8d7c6b5a4f3021");
    EXPECT_FALSE(a.adRevenuePlacement.has_value());

    // The interstitial's placement event went out when it was shown.
    EXPECT_EQ(PlacementEvents(), 0u);
    ASSERT_EQ(appMetrica->revenue.size(), 1u);
    const AppMetricaAdRevenue& m = appMetrica->revenue[0];
    EXPECT_EQ(m.adRevenue, 0.0125);
    EXPECT_EQ(m.currency, "USD");
    EXPECT_EQ(m.adType, AppMetricaAdType::Interstitial);
    EXPECT_EQ(m.adNetwork, "Unity Ads");
    EXPECT_EQ(m.adUnitId, "9e8d7c6b5a4f3021");
    // AppMetrica gets the placement in lower case: GameOverStart_Interstitial_Ad, as set above,
    // becomes gameoverstart_interstitial_ad.
    EXPECT_EQ(m.adPlacementName, "gameoverstart_interstitial_ad");
    // These optional fields have to stay unset, which differs from being set to an empty string.
    EXPECT_FALSE(m.adUnitName || m.adPlacementId || m.precision || m.payload);
}

TEST_F(MaxRevenueReportTest, EachFormatHasItsTypeAndPlacement) {
    struct Case {
        MaxAdFormat format;
        const char* label;
        AppMetricaAdType type;
        const char* placementEvent; // nullptr: none at the paid event
    };
    const Case cases[] = {
        {MaxAdFormat::Banner, "BANNER", AppMetricaAdType::Banner, "{\"Max_Banner\":\"Banner\"}"},
        {MaxAdFormat::MRec, "MREC", AppMetricaAdType::Mrec, "{\"Max_MREC\":\"Square\"}"},
        {MaxAdFormat::Interstitial, "INTER", AppMetricaAdType::Interstitial, nullptr},
        {MaxAdFormat::Rewarded, "REWARDED", AppMetricaAdType::Rewarded, nullptr},
        // App-open, which AppMetrica does not know, is other; its placement
        // event goes out a second time here.
        {MaxAdFormat::AppOpen, "APPOPEN", AppMetricaAdType::Other, "{\"AppOpen\":\"AppOpen\"}"},
    };
    remote->Banner_PlacementName = "Banner";
    remote->SquareBanner_PlacementName = "Square";
    remote->Intersitital_PlacementName = "Inter";
    remote->Rewarded_PlacementName = "Reward";
    remote->AppOpen_PlacementName = "AppOpen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorders last for the whole test, so without clearing them the second case would
        // find two revenue entries. Adjust and Firebase are not read here and may pile up.
        appMetrica->events.clear();
        appMetrica->revenue.clear();
        ReportMaxRevenue(c.format, Info(c.label));
        ASSERT_EQ(appMetrica->revenue.size(), 1u);
        EXPECT_EQ(appMetrica->revenue[0].adType, c.type);
        if (c.placementEvent) {
            ASSERT_EQ(PlacementEvents(), 1u);
            // The parameters are compared as one JSON string, with the placement's key and the
            // name set above as its value. Index 0 also requires the placement event to be the
            // first one AppMetrica receives.
            EXPECT_EQ(appMetrica->events[0].parameters, c.placementEvent);
        } else {
            EXPECT_EQ(PlacementEvents(), 0u);
        }
    }
}

TEST_F(MaxRevenueReportTest, APlacementNeverNamedIsReportedEmpty) {
    // AppOpen_PlacementName is left as RemoteValues starts it. The report still has to reach all
    // three services, with an empty string for the placement.
    ReportMaxRevenue(MaxAdFormat::AppOpen, Info("APPOPEN"));
    ASSERT_EQ(appMetrica->revenue.size(), 1u);
    EXPECT_EQ(appMetrica->revenue[0].adPlacementName, "");
    EXPECT_EQ(adjust->revenue.size(), 1u);
    EXPECT_EQ(firebase->events.size(), 2u);
}

TEST(AppmetricaAnalyticsTest, AdTypes) {
    using F = AppmetricaAnalytics::AdFormat;
    EXPECT_EQ(AppmetricaAnalytics::AdTypeFor(F::NativeAd), AppMetricaAdType::Native);
    // A bare number is cast in here to show that the mapping still answers, with Other.
    EXPECT_EQ(AppmetricaAnalytics::AdTypeFor(static_cast<F>(9)), AppMetricaAdType::Other);
}

} // namespace
} // namespace ka
