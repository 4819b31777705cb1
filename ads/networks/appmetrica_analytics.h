#pragma once
// AppMetrica's ad-revenue records of paid impressions. Main thread only.

#include "platform/appmetrica.h"

#include <string>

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

    /// The record of a MAX paid impression: its revenue in USD, the ad type,
    /// the mediated network, the ad unit and the placement in lower case.
    static void ReportRevenue_Applovin(const MaxAdInfo& maxAd, AdFormat format,
                                       const std::string& PlacementName);
};

} // namespace ka
