#include "ads/networks/appmetrica_analytics.h"

#include "platform/max.h"
#include "platform/services.h"

#include <algorithm>
#include <cctype>

namespace ka {
namespace {

/// Lower case the same on every machine and locale; other bytes unchanged.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return text;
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
    default:
        return AppMetricaAdType::Other;
    }
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const MaxAdInfo& maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
    AppMetricaSdk* appMetrica = Service<AppMetricaSdk>();
    if (!appMetrica) return;
    AppMetricaAdRevenue record;
    record.adRevenue = maxAd.revenue;
    record.currency = "USD";
    record.adType = AdTypeFor(format);
    record.adNetwork = maxAd.networkName;
    record.adUnitId = maxAd.adUnitIdentifier;
    // A placement never named yet is reported empty.
    record.adPlacementName = Lower(PlacementName);
    appMetrica->ReportAdRevenue(record);
}

} // namespace ka
