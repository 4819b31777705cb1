/*
 * Translates a MAX ad format into the names the analytics services use and sends out what an
 * impression earned. A paid impression goes to Firebase when that service exists, then to Adjust,
 * then to AppMetrica, whose record also carries the placement name looked up in the current
 * AdLayerState. The two format switches map the same enum onto two separate ones, so a new
 * MaxAdFormat value needs a case in both and another in the placement lookup.
 */
#include "ads/networks/max_revenue_report.h"

#include "ads/networks/adjust_handler.h"
#include "ads/networks/appmetrica_analytics.h"
#include "ads/orchestration/ad_layer_state.h"
#include "analytics/app_matrica_events.h"
#include "platform/firebase.h"
#include "platform/services.h"

#include <string>
#include <vector>

namespace ka {
namespace {

/// The orchestrator's current placement name of `format`.
std::string PlacementName(MaxAdFormat format) {
    const AdLayerState* remote = AdLayerState::Current();
    // Without a current state the name is empty, and the reports still go out with that empty
    // placement.
    if (!remote) return {};
    switch (format) {
    case MaxAdFormat::Banner:
        return remote->Banner_PlacementName;
    case MaxAdFormat::MRec:
        return remote->SquareBanner_PlacementName;
    case MaxAdFormat::Interstitial:
        return remote->Intersitital_PlacementName;
    case MaxAdFormat::Rewarded:
        return remote->Rewarded_PlacementName;
    case MaxAdFormat::AppOpen:
        return remote->AppOpen_PlacementName;
    }
    return {};
}

AppmetricaAnalytics::AdFormat RevenueFormat(MaxAdFormat format) {
    switch (format) {
    case MaxAdFormat::Banner:
        return AppmetricaAnalytics::AdFormat::Banner;
    case MaxAdFormat::MRec:
        return AppmetricaAnalytics::AdFormat::MREC;
    case MaxAdFormat::Interstitial:
        return AppmetricaAnalytics::AdFormat::Interstitial;
    case MaxAdFormat::Rewarded:
        return AppmetricaAnalytics::AdFormat::Rewarded;
    case MaxAdFormat::AppOpen:
        return AppmetricaAnalytics::AdFormat::AppOpen;
    }
    // Reached only by a value outside the enumerators above, which is then counted as app-open.
    return AppmetricaAnalytics::AdFormat::AppOpen;
}

} // namespace

void ReportMaxPlacement(MaxAdFormat format, std::string_view placement) {
    using F = AppMatricaEvents::AdFormat;
    F name = F::AppOpen;
    switch (format) {
    case MaxAdFormat::Banner:
        name = F::Max_Banner;
        break;
    case MaxAdFormat::MRec:
        name = F::Max_MREC;
        break;
    case MaxAdFormat::Interstitial:
        name = F::Max_Interstitial;
        break;
    case MaxAdFormat::Rewarded:
        name = F::Max_Rewarded;
        break;
    case MaxAdFormat::AppOpen:
        name = F::AppOpen;
        break;
    }
    AppMatricaEvents::Log_AppMatrica_Ad_Event(name, placement);
}

void ReportMaxRevenue(MaxAdFormat format, const MaxAdInfo& info) {
    // A missing Firebase service skips just its two events; Adjust and AppMetrica below still get
    // the impression.
    if (FirebaseSdk* firebase = Service<FirebaseSdk>()) {
        const std::vector<FirebaseParameter> parameters{
            {"ad_platform", std::string("AppLovin")},
            {"ad_source", info.networkName},
            {"ad_unit_name", info.adUnitIdentifier},
            {"ad_format", info.adFormat},
            {"value", info.revenue},
            {"currency", std::string("USD")},
        };
        firebase->LogEvent("ad_impression", parameters);
        firebase->LogEvent("paid_ad_impression", parameters);
    }
    AdjustHandler::TrackMaxRevenue(info);
    const std::string placement = PlacementName(format);
    // Interstitial and rewarded revenue passes this by, so a placement event for them takes a
    // direct call of ReportMaxPlacement.
    if (format == MaxAdFormat::Banner || format == MaxAdFormat::MRec ||
        format == MaxAdFormat::AppOpen)
        ReportMaxPlacement(format, placement);
    AppmetricaAnalytics::ReportRevenue_Applovin(info, RevenueFormat(format), placement);
}

} // namespace ka
