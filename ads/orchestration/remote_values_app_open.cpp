// The app-open placements of the orchestrator.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/remote_values.h"
#include "analytics/app_matrica_events.h"
#include "player/rate_us_controller.h"

namespace ka {

// Decides whether an app-open advert may be shown and hands the request to AdMob or MAX. A
// placement method picks its record from the loaded remote values and passes it through
// ShowAppOpenPlacement to Call_AppOpen_Ad, which tries the gates in order and records the first
// one that refuses. Once they all pass, a decision is opened and then the network is asked.
// ShowAppOpenAd does the same without a record, for AdMob alone. Self casts the placements base to
// the RemoteValues object that holds the settings, so the object must really be one.
RemoteValues& AppOpenPlacements::Self() {
    return static_cast<RemoteValues&>(*this);
}

void RemoteValues::Call_AppOpen_Ad(bool AdStatus, std::string AdType, std::string PlacementName) {
    const auto record = [&](AdGate gate) {
        RecordAdDecision(PlacementName, "AppOpen", AdType, gate);
    };
    if (!All_AppOpen_Status) return record(AdGate::FormatSwitch);
    // Set as soon as the format switch lets the request in, so the name also changes for a request
    // that a later gate refuses.
    AppOpen_PlacementName = PlacementName;
    if (!AdStatus) return record(AdGate::PlacementOff);
    // A player who removed ads sees none on opening the app either, as on
    // returning to it.
    if (AdsPurchased) return record(AdGate::AdsRemoved);
    if (!RamGateOpen()) return record(AdGate::RamGate);
    if (ConsentPending()) return record(AdGate::ConsentPending);
    // No advert goes over the player's rating.
    if (RateUsController::PanelOpen()) return record(AdGate::RatingPanel);
    AdDecisions::Open(PlacementName, "AppOpen", AdNetworkFor("AppOpen", AdType), AdType);
    // MAX is used for this exact name; an unknown type falls to AdMob, the reverse of the banner
    // rule. If the chosen controller is missing, nothing is shown.
    if (AdType == "MAX") {
        if (MaxMediationController* max = MAXManager.Get()) max->Show_MAX_AppOpenAd();
    } else if (GoogleAdMobController* admob = AdmobManager.Get()) {
        admob->ShowAppOpenAd();
    }
}

void RemoteValues::ShowAppOpenAd() {
    // No record and no placement name: the studio's records call it the
    // direct app-open request.
    constexpr const char* kDirect = "Direct_AppOpen";
    // AppOpen_PlacementName is left as it was on this path; the fixed name goes to the decision
    // records alone.
    if (!All_AppOpen_Status)
        return RecordAdDecision(kDirect, "AppOpen", "Admob", AdGate::FormatSwitch);
    if (AdsPurchased) return RecordAdDecision(kDirect, "AppOpen", "Admob", AdGate::AdsRemoved);
    if (!RamGateOpen()) return RecordAdDecision(kDirect, "AppOpen", "Admob", AdGate::RamGate);
    if (ConsentPending())
        return RecordAdDecision(kDirect, "AppOpen", "Admob", AdGate::ConsentPending);
    if (RateUsController::PanelOpen())
        return RecordAdDecision(kDirect, "AppOpen", "Admob", AdGate::RatingPanel);
    AdDecisions::Open(kDirect, "AppOpen", kAdMobNetwork, "Admob");
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowAppOpenAd();
}

void RemoteValues::ShowAppOpenPlacement(const AppOpenRecord& r, const char* Name) {
    Call_AppOpen_Ad(r.AdStatus, r.AdType, Name);
}

void AppOpenPlacements::OnPause_AppOpen_Ad() {
    RemoteValues& rv = Self();
    rv.ShowAppOpenPlacement(rv.LoadRemoteValues.AppOpen.OnPause_AppOpen, "OnPause_AppOpen_Ad");
}

void AppOpenPlacements::RateUs_AppOpen_Ad() {
    RemoteValues& rv = Self();
    rv.ShowAppOpenPlacement(rv.LoadRemoteValues.AppOpen.RateUs_AppOpen, "RateUs_AppOpen_Ad");
}

void AppOpenPlacements::MoreGames_AppOpen_Ad() {
    RemoteValues& rv = Self();
    rv.ShowAppOpenPlacement(rv.LoadRemoteValues.AppOpen.MoreGames_AppOpen, "MoreGames_AppOpen_Ad");
}

void AppOpenPlacements::CrossPromo_AppOpen_Ad() {
    RemoteValues& rv = Self();
    rv.ShowAppOpenPlacement(rv.LoadRemoteValues.AppOpen.CrossPromo_AppOpen,
                            "CrossPromo_AppOpen_Ad");
}

void AppOpenPlacements::PrivacyPolicy_AppOpen_Ad() {
    RemoteValues& rv = Self();
    rv.ShowAppOpenPlacement(rv.LoadRemoteValues.AppOpen.PrivacyPolicy_AppOpen,
                            "PrivacyPolicy_AppOpen_Ad");
}

// Not a pure query: each call that returns true also logs an event. It looks at the record's
// switch alone and runs none of the gates above.
bool RemoteValues::AppOpenFromBackGroundStatus() {
    if (!LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus) return false;
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::AppOpen,
                                              "AppOpen_FromBackGround");
    return true;
}

} // namespace ka
