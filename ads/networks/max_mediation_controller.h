#pragma once
// The game's client of AppLovin MAX, the mediation network. The
// orchestrator holds it (it has no shared instance), hands it its ad unit
// ids and starts it.

#include "platform/engine.h"

#include <string>

namespace ka {

class MaxMediationController final : public Component {
    KA_COMPONENT(MaxMediationController)
public:
    // MAX ad unit ids (16 hexadecimal digits); the orchestrator replaces
    // them with the remote document's whenever those are not empty.
    std::string AppOpenAdUnitId;
    std::string BannerAdUnitId;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string MRecAdUnitId;

    void VisitFields(FieldVisitor& v) override;

    /// Starts the SDK; repeated calls are ignored.
    void InitializeAppLovin();
};

} // namespace ka
