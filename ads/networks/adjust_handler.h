#pragma once
// The revenue half of the game's Adjust reporter: each paid impression of
// an ad network becomes one Adjust ad-revenue record, tracked at once.
// Main thread (the controllers report from the dispatcher).

#include "platform/admob.h"
#include "platform/engine.h"

namespace ka {

class AdjustHandler final : public Component {
    KA_COMPONENT(AdjustHandler)
public:
    /// The newest handler created.
    static inline Ref<AdjustHandler> Instance;

    void Awake() override;

    /// Source "admob_sdk", the AdMob revenue amount, in the currency the
    /// paid event carries; no network, unit or placement.
    static void SendAdmobRevEvent(const admob::AdValue& impressionData);

    /// The value in micros as a 32-bit float divided by a million in 32-bit
    /// arithmetic, then widened: the amount every AdMob report carries.
    static double AdmobRevenueAmount(int64_t valueMicros);
};

} // namespace ka
