// The interstitial placements of the orchestrator.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/remote_values.h"
#include "analytics/app_matrica_events.h"
#include "player/rate_us_controller.h"

namespace ka {

// Runs interstitial requests from a game moment to the network call. Placement methods hand a
// record to Call_Interstitial_Ad, which runs PassInterstitialGates and then starts a routine that
// waits, checks again and shows. Direct requests skip the record and the timers and use a delayed
// call instead. Every show is first offered to HeldForRating, which keeps it back while the rating
// panel is open. The gates open a decision before the wait, and the chosen type is kept in a
// member for the routine to read afterwards.
RemoteValues& InterstitialPlacements::Self() {
    return static_cast<RemoteValues&>(*this);
}
namespace {

// One key for starting and stopping the delayed show, so that a stop reaches the routine started
// elsewhere in this code.
constexpr const char* kShowRoutine = "Show_Intersitital_Ad_Now";

// Does nothing when the handler or its panel does not exist, so callers need not check.
void SetLoadingPanel(bool active) {
    if (InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get())
        if (GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(active);
}

} // namespace

// Runs a new RAM check on each call and then reads its result. Without a RAM checker the gate
// counts as closed, so no advert is shown.
bool RemoteValues::RamGateOpen() {
    DeviceRamCheck* ram = DeviceRamCheck::Instance.Get();
    if (!ram) return false;
    ram->Native_RAM_Check();
    return ram->Ram_Ok;
}

// Reads the result of the last check without making a new one, which also lets it be const. A
// missing checker again means closed.
bool RemoteValues::RamGateWasOpen() const {
    const DeviceRamCheck* ram = DeviceRamCheck::Instance.Get();
    return ram && ram->Ram_Ok;
}

// Returns true when a show may go ahead, and by then a decision has been opened that the caller
// must follow with a show or a refusal. On false the reason is already recorded. The order of the
// gates decides which reason is recorded when several would refuse.
bool RemoteValues::PassInterstitialGates(bool AdStatus, const std::string& Adtype,
                                         const std::string& PlacementName, bool AdByLevel,
                                         int32_t AdByLevelNumber) {
    // Returns false so that each gate can record and leave in one statement. The time left is
    // passed by the two timer gates and is 0 for the others.
    const auto refuse = [&](AdGate gate, float left = 0) {
        RecordAdDecision(PlacementName, "Interstitial", Adtype, gate, left);
        return false;
    };
    if (!All_Intersitial_Status) return refuse(AdGate::FormatSwitch);
    // Set early so that a request refused further down still leaves its name.
    Intersitital_PlacementName = PlacementName;
    // The threshold itself is allowed: with AdByLevelNumber at 3, level 2 is refused and level 3
    // passes. Free mode skips the rule.
    if (AdByLevel && !Is_FreeMode && User_Current_Level < AdByLevelNumber)
        return refuse(AdGate::LevelThreshold);
    if (!RamGateOpen()) return refuse(AdGate::RamGate);
    // Tested after the RAM, so a switched-off placement on a device short of RAM is recorded under
    // the RAM gate.
    if (!AdStatus) return refuse(AdGate::PlacementOff);
    // Refreshed from the loaded values on the way through; it refuses nothing here.
    CheckInternet = LoadRemoteValues.Other_Varibles.Check_Device_Internet;
    // Holds adverts back until the initial period is complete, and only if that timer is enabled
    // in the remote values.
    if (LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer && !Initial_GearUp_Complete)
        return refuse(AdGate::QuietPeriod, QuietPeriodLeft());
    if (LoadRemoteValues.DelayAds_Work.DelayTimer && !ShowAdNow)
        return refuse(AdGate::SpacingTimer, SpacingLeft());
    // Not kept for later: an interstitial belongs to its moment.
    if (ConsentPending()) return refuse(AdGate::ConsentPending);
    // Stored once nothing can refuse any more, so a refused request cannot change the network of a
    // show that is already waiting.
    Intersitital_Adtype = Adtype;
    Intersitital_PlacementName = PlacementName;
    // The network answers the rest: on screen, or its own refusal.
    AdDecisions::Open(PlacementName, "Interstitial", AdNetworkFor("Interstitial", Adtype), Adtype);
    return true;
}

// Any type other than Admob goes to MAX. A missing controller means no show.
void RemoteValues::ShowInterstitialOf(const std::string& Adtype) {
    if (Adtype == "Admob") {
        if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowInterstitialAd();
    } else if (MaxMediationController* max = MAXManager.Get()) {
        max->ShowInterstitial();
    }
}

void RemoteValues::Call_Interstitial_Ad(bool AdStatus, std::string Adtype,
                                        std::string PlacementName, bool AdByLevel,
                                        int32_t AdByLevelNumber) {
    if (!PassInterstitialGates(AdStatus, Adtype, PlacementName, AdByLevel, AdByLevelNumber)) return;
    // Both branches start the same routine; they differ in the delay and in whether the loading
    // panel covers it.
    if (ShowIntersititalPanel) {
        StartRoutine(kShowRoutine, Show_Intersitital_Ad_Now());
        SetLoadingPanel(true);
    } else {
        // Overwrites the shared member that the routine waits on, which the direct requests also
        // use as their delay.
        TimeAfterShowAd = 0;
        StartRoutine(kShowRoutine, Show_Intersitital_Ad_Now());
        SetLoadingPanel(false);
    }
}

Routine RemoteValues::Show_Intersitital_Ad_Now() {
    // The gates passed before this wait, so what may have changed meanwhile is checked again
    // below.
    co_await WaitForSecondsRealtime{TimeAfterShowAd};
    // The type is copied into the callable, because a held show may run after a later request has
    // overwritten the member.
    const auto show = [this, type = Intersitital_Adtype] { ShowInterstitialOf(type); };
    // Uses the latest known RAM result instead of a new check. If it is now closed, the decision
    // opened by the gates is taken back and refused, so that it does not stay unanswered.
    if (RamGateWasOpen()) {
        if (!HeldForRating(show)) show();
    } else
        AdDecisions::Refuse(
            AdDecisions::Take("Interstitial", AdNetworkFor("Interstitial", Intersitital_Adtype)),
            AdGate::RamGate);
    // Requests made while this one waited are answered by this show.
    StopRoutine(kShowRoutine);
}

// Spreads the record into the arguments of Call_Interstitial_Ad. The switch is passed on and not
// tested here, because PassInterstitialGates checks it in its own order.
void RemoteValues::ShowInterstitialPlacement(const InterstitialRecord& r, const char* Name) {
    Call_Interstitial_Ad(r.AdStatus, r.AdType, Name, r.AdByLevel, r.AdByLevelNumber);
}

// The placement methods from here on differ only in the record and the reported name; adding one
// needs both to belong together.
void InterstitialPlacements::MainMenuPlay_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.MainMenuPlay_Interstitial,
                                 "MainMenuPlay_Interstitial");
}

void InterstitialPlacements::PauseButton_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.PauseButton_Interstitial,
                                 "PauseButton_Interstitial");
}

void InterstitialPlacements::PauseHome_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.PauseHome_Interstitial,
                                 "PauseHome_Interstitial");
}

// Uses the GameOverScreen record and name, so its decisions are listed under that and not under
// the method's name.
void InterstitialPlacements::GameOverStart_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.GameOverScreen_Interstitial,
                                 "GameOverScreen_Interstitial");
}

void InterstitialPlacements::GameOverHome_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.GameOverHome_Interstitial,
                                 "GameOverHome_Interstitial");
}

void InterstitialPlacements::GarageSelection_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.GarageSelection_Interstitial,
                                 "GarageSelection_Interstitial");
}

void InterstitialPlacements::ModeSelection_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.ModeSelection_Interstitial,
                                 "ModeSelection_Interstitial");
}

void InterstitialPlacements::LevelSelection_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.LevelSelection_Interstitial,
                                 "LevelSelection_Interstitial");
}

void InterstitialPlacements::EnvironmentSelection_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.EnvironmentSelection_Interstitial,
                                 "EnvironmentSelection_Interstitial");
}

void InterstitialPlacements::CharacterSelection_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.CharacterSelection_Interstitial,
                                 "CharacterSelection_Interstitial");
}

void InterstitialPlacements::Back_LevelToMode_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.Back_LevelToMode_Interstitial,
                                 "Back_LevelToMode_Interstitial");
}

void InterstitialPlacements::Back_ModeToGarage_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.Back_ModeToGarage_Interstitial,
                                 "Back_ModeToGarage_Interstitial");
}

void InterstitialPlacements::Back_GarageToMainMenu_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(
        rv.LoadRemoteValues.Interstitial.Back_GarageToMainMenu_Interstitial,
        "Back_GarageToMainMenu_Interstitial");
}

void InterstitialPlacements::ExitButton_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.ExitButton_Interstitial,
                                 "ExitButton_Interstitial");
}

void InterstitialPlacements::GameOverNext_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.GameOverNext_Interstitial,
                                 "GameOverNext_Interstitial");
}

void InterstitialPlacements::GameOverNextToGarage_Interstitial_Ad() {
    RemoteValues& rv = Self();
    rv.ShowInterstitialPlacement(rv.LoadRemoteValues.Interstitial.GameOverNextToGarage_Interstitial,
                                 "GameOverNextToGarage_Interstitial");
}

// The caller's name is extended before it is recorded: Shop becomes Shop_DC_Interstitial. The
// settings are the same for every name passed in.
void RemoteValues::DirectControlled_Interstitial_Ad(std::string placementName) {
    const auto& r = LoadRemoteValues.Interstitial.DirectControlled_Interstitial;
    Call_Interstitial_Ad(r.AdStatus, r.AdType, placementName + "_DC_Interstitial", r.AdByLevel,
                         r.AdByLevelNumber);
}

// Switch and network come from the rewarded record of this restart, though an interstitial is
// shown. The level rule is turned off with false and 0.
void RemoteValues::GameFailedRestart_Interstitial_Ad() {
    const auto& r = LoadRemoteValues.Rewarded.GameFailedRestart_Rewarded;
    Call_Interstitial_Ad(r.AdStatus, r.AdType, "GameFailRestart_Inter", false, 0);
}

// Works like the failed-game restart: rewarded settings, an interstitial show and no level
// threshold.
void RemoteValues::PauseRestart_Interstitial_Ad() {
    const auto& r = LoadRemoteValues.Rewarded.PauseRestart_Rewarded;
    Call_Interstitial_Ad(r.AdStatus, r.AdType, "PauseRestart_Inter", false, 0);
}

void RemoteValues::GameCompleteRestart_Interstitial_Ad() {
    // Shown at once rather than after the panel, and only when the
    // placement's gates (switches, quiet period, spacing) pass: a delayed
    // show as well would be a second interstitial for one restart.
    const auto& r = LoadRemoteValues.Rewarded.GameCompleteRestart_Rewarded;
    // The gates record this under the name ending in Inter, while the event logged below ends in
    // Interstitial.
    if (!PassInterstitialGates(r.AdStatus, r.AdType, "GameCompleteRestart_Inter", false, 0)) return;
    // Drops a delayed show that is still waiting from an earlier request, so that it does not
    // follow this immediate one.
    StopRoutine(kShowRoutine);
    // The event is logged inside the callable, so a show held for the rating is logged when it
    // runs and not when it is held.
    const auto show = [this, type = r.AdType] {
        ShowInterstitialOf(type);
        AppMatricaEvents::Log_AppMatrica_Ad_Event(
            type == "Admob" ? AppMatricaEvents::AdFormat::Admob_Interstitial
                            : AppMatricaEvents::AdFormat::Max_Interstitial,
            "GameCompleteRestart_Interstitial");
    };
    if (!HeldForRating(show)) show();
}

// True means the show has been taken over and the caller must not run it; false means the caller
// must show it now.
bool RemoteValues::HeldForRating(std::function<void()> show) {
    if (!RateUsController::PanelOpen()) return false;
    // There is one slot, so a second show held under the same panel replaces the first and the
    // earlier one is lost.
    m_heldShow = std::move(show);
    // The panel's promise of an advert in a moment no longer holds.
    SetLoadingPanel(false);
    return true;
}

// The caller's name is not used: direct requests are recorded as Direct_Interstitial. The decision
// is opened before the delay, as it is for placements.
void RemoteValues::Show_Admob_Direct_Interstitial(std::string /*PlacementName*/) {
    // Direct calls skip the placement record and the timers: two gates.
    const auto refuse = [](AdGate gate) {
        RecordAdDecision("Direct_Interstitial", "Interstitial", "Admob", gate);
    };
    if (!All_Intersitial_Status) return refuse(AdGate::FormatSwitch);
    if (!RamGateOpen()) return refuse(AdGate::RamGate);
    if (ConsentPending()) return refuse(AdGate::ConsentPending);
    AdDecisions::Open("Direct_Interstitial", "Interstitial", kAdMobNetwork, "Admob");
    // Must be set before the delayed call, and stays set through the wait until the show has been
    // made.
    Direct_Interstitial_Call = true;
    SetLoadingPanel(true);
    // The advert comes after the same delay the placements use, with the loading panel up in the
    // meantime.
    Invoke("ShowDirectAdmob_AdNow", TimeAfterShowAd, [this] { ShowDirectAdmob_AdNow(); });
}

// The MAX counterpart of the direct AdMob request. It shares the flag and the delay but schedules
// its show under its own name.
void RemoteValues::Show_Max_Direct_Interstitial(std::string /*PlacementName*/) {
    // Direct calls skip the placement record and the timers: two gates.
    const auto refuse = [](AdGate gate) {
        RecordAdDecision("Direct_Interstitial", "Interstitial", "MAX", gate);
    };
    if (!All_Intersitial_Status) return refuse(AdGate::FormatSwitch);
    if (!RamGateOpen()) return refuse(AdGate::RamGate);
    if (ConsentPending()) return refuse(AdGate::ConsentPending);
    AdDecisions::Open("Direct_Interstitial", "Interstitial", kMaxNetwork, "MAX");
    Direct_Interstitial_Call = true;
    SetLoadingPanel(true);
    Invoke("ShowDirectMax_AdNow", TimeAfterShowAd, [this] { ShowDirectMax_AdNow(); });
}

// The spacing bypass covers this one show, whatever came of it; left set,
// it would let every later interstitial past the spacing gate.
void RemoteValues::ShowDirectAdmob_AdNow() {
    // The held callable is this method itself, so when it is released the panel is tested again.
    // Until then the flag stays set and nothing has been logged.
    if (HeldForRating([this] { ShowDirectAdmob_AdNow(); })) return;
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowInterstitialAd();
    // Logged whether or not a controller was there to show the advert.
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::Admob_Interstitial,
                                              "_Admob_Direct_Interstitial");
    // Cleared after the show call and not before it, so that the bypass is still on while the
    // network is asked.
    Direct_Interstitial_Call = false;
}

void RemoteValues::ShowDirectMax_AdNow() {
    // Returns before the flag is cleared, so the bypass is still in force when the held show
    // finally runs.
    if (HeldForRating([this] { ShowDirectMax_AdNow(); })) return;
    if (MaxMediationController* max = MAXManager.Get()) max->ShowInterstitial();
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::Max_Interstitial,
                                              "_Max_Direct_Interstitial");
    Direct_Interstitial_Call = false;
}

} // namespace ka
