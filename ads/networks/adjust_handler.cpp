#include "ads/networks/adjust_handler.h"

#include "platform/adjust.h"
#include "platform/max.h"
#include "platform/services.h"

namespace ka {

void AdjustHandler::Awake() {
    Instance = this;
}

void AdjustHandler::AdjustUpdateOption(std::string isEurArea, char isAdsPersonalized,
                                       char isAdUserData) {
    AdUserData = isAdUserData == '1' ? 1 : 0;
    AdsPersonalized = isAdsPersonalized == '1' ? 1 : 0;
    AdjustThirdPartySharing sharing;
    sharing.AddGranularOption("google_dma", "eea", std::move(isEurArea));
    sharing.AddGranularOption("google_dma", "ad_personalization", std::to_string(AdsPersonalized));
    sharing.AddGranularOption("google_dma", "ad_user_data", std::to_string(AdUserData));
    if (AdjustSdk* adjust = Service<AdjustSdk>()) adjust->TrackThirdPartySharing(sharing);
}

void AdjustHandler::SendMaxRevEvent(const std::string& /*adUnitId*/,
                                    const MaxAdInfo& impressionData) {
    TrackMaxRevenue(impressionData);
}

void AdjustHandler::TrackMaxRevenue(const MaxAdInfo& impressionData) {
    AdjustAdRevenue revenue;
    revenue.source = "applovin_max_sdk";
    revenue.revenue = impressionData.revenue;
    revenue.currency = "USD";
    revenue.adRevenueNetwork = impressionData.networkName;
    revenue.adRevenueUnit = impressionData.adFormat + "_" + impressionData.adUnitIdentifier;
    if (AdjustSdk* adjust = Service<AdjustSdk>()) adjust->TrackAdRevenue(revenue);
}

KA_REGISTER_COMPONENT(AdjustHandler)

} // namespace ka
