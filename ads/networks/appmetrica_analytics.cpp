/*
 * Builds one AppMetrica ad-revenue record per call and hands it over at once, with no state kept
 * between calls. Both report methods take the ad type from AdTypeFor and put the placement in
 * lower case, but the AdMob one converts micros through AdjustHandler while the MAX one passes its
 * revenue on unconverted. Without the AppMetrica service a report is dropped.
 */
#include "ads/networks/appmetrica_analytics.h"

#include "ads/networks/adjust_handler.h"
#include "platform/max.h"
#include "platform/services.h"

#include <string>

namespace ka {
namespace {

/// Lower case the same on every machine and locale; other bytes unchanged.
std::string Lower(std::string_view text) {
    // Works on a copy, since the view's characters belong to the caller; "Main_Menu2" becomes
    // "main_menu2" and an empty name stays empty.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

AppMetricaAdType AppmetricaAnalytics::AdTypeFor(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return AppMetricaAdType::Banner;
    case AdFormat::MREC:
        return AppMetricaAdType::Mrec;
    case AdFormat::Interstitial:
        return AppMetricaAdType::Interstitial;
    case AdFormat::Rewarded:
        return AppMetricaAdType::Rewarded;
    case AdFormat::NativeAd:
        return AppMetricaAdType::Native;
    case AdFormat::AppOpen:
        // Leaves the switch for the shared Other below, which also catches a value outside the
        // enumerators.
        break;
    }
    return AppMetricaAdType::Other;
}

void AppmetricaAnalytics::ReportRevenue_Admob(const admob::AdValue& admobAd, AdFormat format,
                                              std::string_view adUnit,
                                              std::string_view PlacementName) {
    AppMetricaSdk* appMetrica = Service<AppMetricaSdk>();
    if (!appMetrica) return;
    AppMetricaAdRevenue revenue;
    // The same conversion as in the Adjust report, so both services receive an equal amount for
    // one impression.
    revenue.adRevenue = AdjustHandler::AdmobRevenueAmount(admobAd.valueMicros);
    revenue.currency = admobAd.currencyCode;
    revenue.adType = AdTypeFor(format);
    revenue.adNetwork = "Admob_Native";
    revenue.adUnitId = std::string(adUnit);
    revenue.adPlacementName = Lower(PlacementName);
    appMetrica->ReportAdRevenue(revenue);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const MaxAdInfo& maxAd, AdFormat format,
                                                 std::string_view PlacementName) {
    AppMetricaSdk* appMetrica = Service<AppMetricaSdk>();
    if (!appMetrica) return;
    AppMetricaAdRevenue revenue;
    revenue.adRevenue = maxAd.revenue;
    revenue.currency = "USD";
    revenue.adType = AdTypeFor(format);
    revenue.adNetwork = maxAd.networkName;
    revenue.adUnitId = maxAd.adUnitIdentifier;
    revenue.adPlacementName = Lower(PlacementName);
    appMetrica->ReportAdRevenue(revenue);
}

} // namespace ka
