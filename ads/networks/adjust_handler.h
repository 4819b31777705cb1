#pragma once
// The game's reporter to Adjust: the player's consent choices for Google's
// partner sharing, and the revenue of paid impressions. Main thread only.

#include "platform/engine.h"

#include <string>

namespace ka {

struct MaxAdInfo;

class AdjustHandler final : public Component {
    KA_COMPONENT(AdjustHandler)
public:
    /// The newest handler created.
    static inline Ref<AdjustHandler> Instance;

    /// The last choices sent, 0 or 1.
    int AdsPersonalized = 0;
    int AdUserData = 0;

    void Awake() override;

    /// Sends the partner-sharing options of "google_dma": "eea" as given,
    /// "ad_personalization" and "ad_user_data" as "1" when their character
    /// is '1', else "0".
    void AdjustUpdateOption(std::string isEurArea, char isAdsPersonalized, char isAdUserData);

    /// Adjust's ad-revenue record of a MAX paid impression; `adUnitId` is
    /// not used (the ad info carries it).
    void SendMaxRevEvent(const std::string& adUnitId, const MaxAdInfo& impressionData);
    /// The same record, for the paid-event handlers: sent whether or not a
    /// handler object exists.
    static void TrackMaxRevenue(const MaxAdInfo& impressionData);
};

} // namespace ka
