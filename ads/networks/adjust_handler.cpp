#include "ads/networks/adjust_handler.h"

#include "platform/adjust.h"

namespace ka {

void AdjustHandler::Awake() {
    Instance = this;
}

double AdjustHandler::AdmobRevenueAmount(int64_t valueMicros) {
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

KA_REGISTER_COMPONENT(AdjustHandler)

} // namespace ka
