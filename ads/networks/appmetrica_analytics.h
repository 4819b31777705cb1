#pragma once
// AppMetrica's ad-revenue records of the ad networks' paid impressions.
// Main thread (the controllers report from the dispatcher).

#include "platform/admob.h"
#include "platform/appmetrica.h"

#include <string>
#include <string_view>

namespace ka {

struct MaxAdInfo;

class AppmetricaAnalytics {
public:
    enum class AdFormat {
        Banner = 0,
        MREC = 1,
        Interstitial = 2,
        Rewarded = 3,
        AppOpen = 4,
        NativeAd = 5
    };

    /// AppMetrica's ad type for `format`; app-open (which AppMetrica does not
    /// know) and anything else is other.
    static AppMetricaAdType AdTypeFor(AdFormat format);

    /// Revenue = the AdMob amount in the paid event's currency, network
    /// "Admob_Native", unit `adUnit`, placement `PlacementName` in lower case.
    static void ReportRevenue_Admob(const admob::AdValue& admobAd, AdFormat format,
                                    std::string_view adUnit, std::string_view PlacementName);

    /// The record of a MAX paid impression: its revenue in USD, the ad type,
    /// the mediated network, the ad unit and the placement in lower case (a
    /// placement never named is reported empty).
    static void ReportRevenue_Applovin(const MaxAdInfo& maxAd, AdFormat format,
                                       std::string_view PlacementName);
};

} // namespace ka
