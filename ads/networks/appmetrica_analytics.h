#pragma once
// AppMetrica's ad-revenue records of the ad networks' paid impressions.
// Main thread (the controllers report from the dispatcher).

#include "platform/admob.h"

#include <string_view>

namespace ka {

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

    /// Revenue = the AdMob amount in the paid event's currency, network
    /// "Admob_Native", unit `adUnit`, placement `PlacementName` in lower case.
    static void ReportRevenue_Admob(const admob::AdValue& admobAd, AdFormat format,
                                    std::string_view adUnit, std::string_view PlacementName);
};

} // namespace ka
