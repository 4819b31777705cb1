/*
 * Turns consent choices and paid impressions into calls on the Adjust service, with no queue of
 * its own. AdjustUpdateOption records the two choices in the object and sends them, while the
 * AdMob sender and TrackMaxRevenue are static and need no object; SendMaxRevEvent merely forwards
 * to the latter. The service is looked up at each report, and without it the report is dropped,
 * not kept for later.
 */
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
    // Any character but '1' counts as refused, so '0', 'y' and a zero byte all give 0.
    AdUserData = isAdUserData == '1' ? 1 : 0;
    AdsPersonalized = isAdsPersonalized == '1' ? 1 : 0;
    AdjustThirdPartySharing sharing;
    sharing.AddGranularOption("google_dma", "eea", std::move(isEurArea));
    sharing.AddGranularOption("google_dma", "ad_personalization", std::to_string(AdsPersonalized));
    sharing.AddGranularOption("google_dma", "ad_user_data", std::to_string(AdUserData));
    if (AdjustSdk* adjust = Service<AdjustSdk>()) adjust->TrackThirdPartySharing(sharing);
}

double AdjustHandler::AdmobRevenueAmount(int64_t valueMicros) {
    // A 32-bit float holds every whole number exactly only up to 16777216, so 16777217 micros is
    // reported as about 16.777216.
    return static_cast<double>(static_cast<float>(valueMicros) / 1000000.0f);
}

void AdjustHandler::SendAdmobRevEvent(const admob::AdValue& impressionData) {
    AdjustSdk* adjust = Service<AdjustSdk>();
    if (!adjust) return;
    AdjustAdRevenue revenue;
    revenue.source = "admob_sdk";
    revenue.revenue = AdmobRevenueAmount(impressionData.valueMicros);
    revenue.currency = impressionData.currencyCode;
    adjust->TrackAdRevenue(revenue);
}

void AdjustHandler::SendMaxRevEvent(const std::string& /*adUnitId*/,
                                    const MaxAdInfo& impressionData) {
    TrackMaxRevenue(impressionData);
}

void AdjustHandler::TrackMaxRevenue(const MaxAdInfo& impressionData) {
    AdjustSdk* adjust = Service<AdjustSdk>();
    if (!adjust) return;
    AdjustAdRevenue revenue;
    revenue.source = "applovin_max_sdk";
    revenue.revenue = impressionData.revenue;
    revenue.currency = "USD";
    revenue.adRevenueNetwork = impressionData.networkName;
    revenue.adRevenueUnit = impressionData.adFormat + "_" + impressionData.adUnitIdentifier;
    adjust->TrackAdRevenue(revenue);
}

KA_REGISTER_COMPONENT(AdjustHandler)

} // namespace ka
