#include "ads/networks/appmetrica_analytics.h"

#include "ads/networks/adjust_handler.h"
#include "platform/appmetrica.h"
#include "platform/services.h"

#include <string>

namespace ka {
namespace {

AppMetricaAdType TypeOf(AppmetricaAnalytics::AdFormat format) {
    switch (format) {
    case AppmetricaAnalytics::AdFormat::Banner:
        return AppMetricaAdType::Banner;
    case AppmetricaAnalytics::AdFormat::MREC:
        return AppMetricaAdType::Mrec;
    case AppmetricaAnalytics::AdFormat::Interstitial:
        return AppMetricaAdType::Interstitial;
    case AppmetricaAnalytics::AdFormat::Rewarded:
        return AppMetricaAdType::Rewarded;
    case AppmetricaAnalytics::AdFormat::NativeAd:
        return AppMetricaAdType::Native;
    case AppmetricaAnalytics::AdFormat::AppOpen:
        break;
    }
    return AppMetricaAdType::Other;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

void AppmetricaAnalytics::ReportRevenue_Admob(const admob::AdValue& admobAd, AdFormat format,
                                              std::string_view adUnit,
                                              std::string_view PlacementName) {
    AppMetricaSdk* appMetrica = Service<AppMetricaSdk>();
    if (!appMetrica) return;
    AppMetricaAdRevenue revenue;
    revenue.adRevenue = AdjustHandler::AdmobRevenueAmount(admobAd.valueMicros);
    revenue.currency = admobAd.currencyCode;
    revenue.adType = TypeOf(format);
    revenue.adNetwork = "Admob_Native";
    revenue.adUnitId = std::string(adUnit);
    revenue.adPlacementName = Lower(PlacementName);
    appMetrica->ReportAdRevenue(revenue);
}

} // namespace ka
