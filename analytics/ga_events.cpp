/*
 * Initializes GameAnalytics after consent has settled and offers a test event that a scene can
 * trigger by name. Both steps look the service up when they run and do nothing if it is absent.
 */
#include "analytics/ga_events.h"

#include "ads/networks/gdpr_work.h"
#include "platform/gameanalytics.h"
#include "platform/services.h"

namespace ka {

void GAEvents::RegisterMethods(MethodTable<GAEvents>& t) {
    t.Add("EventTest", &GAEvents::EventTest);
}

void GAEvents::Start() {
    // Collection starts once consent has settled where it is required.
    GDPRWork::WhenConsentSettled([] {
        if (GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>()) ga->Initialize();
    });
}

void GAEvents::EventTest() {
    if (GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>())
        ga->NewDesignEvent("GA Is Working Properly");
}

KA_REGISTER_COMPONENT(GAEvents)

} // namespace ka
