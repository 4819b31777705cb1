#pragma once
// The game's reporter to Adjust: the player's consent choices for Google's
// partner sharing, and each paid impression of an ad network as one Adjust
// ad-revenue record, tracked at once. Main thread (the controllers report
// from the dispatcher).

#include "platform/admob.h"
#include "platform/engine.h"

#include <string>

namespace ka {

struct MaxAdInfo;

class AdjustHandler final : public Component {
    KA_COMPONENT(AdjustHandler)
public:
    /// The newest handler created.
    static inline Ref<AdjustHandler> Instance;

    /// The last consent choices sent, 0 or 1.
    int AdsPersonalized = 0;
    int AdUserData = 0;

    void Awake() override;

    /// Sends the partner-sharing options of "google_dma": "eea" as given,
    /// "ad_personalization" and "ad_user_data" as "1" when their character
    /// is '1', else "0".
    void AdjustUpdateOption(std::string isEurArea, char isAdsPersonalized, char isAdUserData);

    /// Source "admob_sdk", the AdMob revenue amount, in the currency the
    /// paid event carries; no network, unit or placement.
    static void SendAdmobRevEvent(const admob::AdValue& impressionData);

    /// The value in micros as a 32-bit float divided by a million in 32-bit
    /// arithmetic, then widened: the amount every AdMob report carries.
    static double AdmobRevenueAmount(int64_t valueMicros);

    /// Adjust's ad-revenue record of a MAX paid impression; `adUnitId` is
    /// not used (the ad info carries it).
    void SendMaxRevEvent(const std::string& adUnitId, const MaxAdInfo& impressionData);
    /// The same record, for the paid-event handlers: sent whether or not a
    /// handler object exists. Source "applovin_max_sdk", the revenue in
    /// USD, the mediated network, and the unit as format label + "_" + id.
    static void TrackMaxRevenue(const MaxAdInfo& impressionData);
};

} // namespace ka
