// Free mode and its ad breaks, as the orchestrator starts, stops and ends them.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_break_panel_handler.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/remote_values.h"
#include "analytics/app_matrica_events.h"

namespace ka {

void RemoteValues::Start_FreeMode_RandomAdBreak() {
    // Set ahead of the gates, so free mode stays on, with its lifted level threshold, even when no
    // ad break can be scheduled.
    Is_FreeMode = true;
    if (!LoadRemoteValues.AdBreak_Interstitial.AdStatus || !All_Intersitial_Status) return;
    if (!RamGateOpen()) return;
    if (AdBreakPanelHandler* breaks = AdBreakPanelHandler::Instance.Get())
        breaks->Start_AdBreak_Timer();
}

void RemoteValues::Stop_FreeMode_RandomAdBreak() {
    Is_FreeMode = false;
    if (AdBreakPanelHandler* breaks = AdBreakPanelHandler::Instance.Get())
        breaks->Stop_AdBreak_Timer();
}

void RemoteValues::ShowAdBreakInterstitial_Ad() {
    const AdBreakInterstitial& record = LoadRemoteValues.AdBreak_Interstitial;
    const auto decided = [&record](AdGate gate) {
        RecordAdDecision("AdBreak_Interstitial", "Interstitial", record.AdType, gate);
    };
    if (!record.AdStatus) return decided(AdGate::PlacementOff);
    const bool ramOk = RamGateOpen();
    if (!ramOk) decided(AdGate::RamGate);
    if (ramOk) {
        // The studio's records name the ad break; the analytics keep the
        // last interstitial placement name, as the networks report it.
        AdDecisions::Open("AdBreak_Interstitial", "Interstitial",
                          AdNetworkFor("Interstitial", record.AdType), record.AdType);
        const auto show = [this, type = record.AdType] {
            if (type == "Admob") {
                if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowInterstitialAd();
                AppMatricaEvents::Log_AppMatrica_Ad_Event(
                    AppMatricaEvents::AdFormat::Admob_Interstitial, "AdBreak_Interstitial");
            } else {
                if (MaxMediationController* max = MAXManager.Get()) max->ShowInterstitial();
                AppMatricaEvents::Log_AppMatrica_Ad_Event(
                    AppMatricaEvents::AdFormat::Max_Interstitial, "AdBreak_Interstitial");
            }
        };
        // Unscaled, the countdown can end under the rating panel.
        if (!HeldForRating(show)) show();
    }
    if (AdBreakPanelHandler* breaks = AdBreakPanelHandler::Instance.Get())
        breaks->ResetTimerAdBreak();
}

} // namespace ka
