// The banner and square-banner placements of the orchestrator, with the
// translations of the document's size and position names into each
// network's own values.

#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/remote_values.h"

namespace ka {

// Puts banners and square banners on screen and takes them down, with one network making way for
// the other. Methods backed by a banner record go through ShowBannerPlacement or
// ShowSquareBannerPlacement, which check the record's switch; the Call methods then run the shared
// gates, translate the names and ask the network. Translated sizes and positions are left in
// members that the request reads, so translation must come first. Each kind has its own request
// counter, and a request waiting for consent is dropped if a newer request or a hide has moved
// that counter.
RemoteValues& BannerPlacements::Self() {
    return static_cast<RemoteValues&>(*this);
}

// The other placement kinds use this gate too. It needs no object, so the banner code can call it
// by class name.
bool RemoteValues::ConsentPending() {
    return !GDPRWork::ConsentSettled();
}

// Shows one banner, or records why not. The strings are taken by value because AdSize may be
// replaced below and because a request that waits for consent must keep its own copies.
void BannerPlacements::Call_Banner_Ad(std::string AdType, std::string AdSize,
                                      std::string BannerPosition, std::string PlacementName) {
    RemoteValues& rv = Self();
    const auto record = [&](AdGate gate) {
        RecordAdDecision(PlacementName, "Banner", AdType, gate);
    };
    // Counted before any gate, so even a request that is refused below supersedes one still
    // waiting for consent. If request 5 waits and another call makes the counter 6, the waiting
    // callback finds 6 instead of 5 and does nothing.
    const uint64_t request = ++m_bannerRequest;
    if (!rv.All_Banners_Status) return record(AdGate::FormatSwitch);
    const bool ramOk = rv.RamGateOpen();
    // Stored after the RAM check has run but before its answer is acted on, so a request refused
    // for RAM still leaves its name here.
    rv.Banner_PlacementName = PlacementName;
    if (!ramOk) {
        rv.DebugLog("Low Ram No Ads");
        return record(AdGate::RamGate);
    }
    if (RemoteValues::ConsentPending()) {
        // A banner stays for its screen: the one asked for while the form
        // is up comes once the player has answered, unless the screen has
        // moved on by then.
        record(AdGate::ConsentPending);
        // The callback may run long after this call has returned, so it captures copies and a Ref
        // that it tests before use. It starts again from the top: the switch and the RAM are
        // checked anew, and the repeated call takes a new request number.
        GDPRWork::WhenConsentSettled([self = Ref<RemoteValues>(&rv), request, AdType, AdSize,
                                      BannerPosition, PlacementName] {
            if (self && self->m_bannerRequest == request)
                self->Call_Banner_Ad(AdType, AdSize, BannerPosition, PlacementName);
        });
        // Nothing has been hidden at this point, so a banner already on screen stays while the
        // request waits.
        return;
    }
    GoogleAdMobController* admob = rv.AdmobManager.Get();
    MaxMediationController* max = rv.MAXManager.Get();
    // The network answers: on screen once its banner loads, or not.
    AdDecisions::Open(PlacementName, "Banner", AdNetworkFor("Banner", AdType), AdType);
    if (AdType == "Admob") {
        const OtherVaribles& other = rv.LoadRemoteValues.Other_Varibles;
        // From the configured level on, the record's own size is ignored. With
        // Collapsible_Banner_Level at 5, a player on level 4 gets the size from the record and a
        // player on level 5 gets the collapsible one.
        if (other.Collapsible_Banner_AfterLevels &&
            rv.User_Current_Level >= other.Collapsible_Banner_Level)
            AdSize = "Collapsible";
        // Size and position must be translated before RequestBannerAd, which is given the members
        // these two calls fill in.
        Admob_BannerSize(AdSize);
        Admob_BannerPositon(BannerPosition);
        // One banner on screen: the MAX one makes way for the AdMob one.
        Hide_MAX_Banner();
        // The hide above moved the request counter, which does no harm here: consent is settled by
        // now and the number is not compared again in this call.
        if (admob) admob->RequestBannerAd(Banner_adSize, Admob_Banner_adPosition);
        return;
    }
    // A missing MAX controller is treated like one with no banner loaded, and both go on to the
    // fail-over below.
    if (max && max->BannerLoaded) {
        // Any other network name means MAX; the AdMob banner makes way, so
        // an unknown name never leaves both on screen.
        Hide_All_Banner_Ad();
        // Sets Max_Banner_Position, which the next line passes on. AdSize plays no part on the MAX
        // path.
        Max_BannerPositon(BannerPosition);
        max->Show_MAX_Banner(Max_Banner_Position);
        return;
    }
    // MAX has no banner loaded: AdMob's, when fail-over is on, answers.
    const AdDecisions::Ticket maxs = AdDecisions::Take("Banner", kMaxNetwork);
    // With fail-over off no banner is requested in this call, so the decision taken from MAX is
    // closed as not ready.
    if (!rv.Show_Banner_FailOver_Ads) AdDecisions::Refuse(maxs, AdGate::NotReady);
    AdDecisions::FailOver(maxs);
    if (rv.Show_Banner_FailOver_Ads) {
        // The size asked for is used as it is: the level rule for collapsible banners belongs to
        // the direct AdMob path and is not applied to a fail-over banner.
        Admob_BannerSize(AdSize);
        Admob_BannerPositon(BannerPosition);
        Hide_MAX_Banner();
        if (admob) admob->RequestBannerAd(Banner_adSize, Admob_Banner_adPosition);
        rv.DebugLog("Max Banner Not Loaded Till Now. Showing Admob Banner as failOver.");
    } else {
        // Neither network's banner is hidden on this branch, so one that was already up stays up.
        rv.DebugLog("Banner FailOver Is Off.");
    }
}

// Moves the request counter twice, once in each call. That is harmless, because waiting requests
// test for equality with their own number and not for a distance.
void BannerPlacements::Hide_All_Banner_Ad() {
    Hide_Admob_Banner();
    Hide_MAX_Banner();
}

// Also withdraws a banner that is still waiting for consent. The counter moves even when there is
// no AdMob controller, so the withdrawal does not depend on a banner being up.
void BannerPlacements::Hide_Admob_Banner() {
    RemoteValues& rv = Self();
    ++m_bannerRequest;
    if (GoogleAdMobController* admob = rv.AdmobManager.Get()) admob->DestroyBannerAd();
}

// Like its AdMob twin it moves the shared counter, so hiding the banner of either network cancels
// a waiting request for the other as well.
void BannerPlacements::Hide_MAX_Banner() {
    RemoteValues& rv = Self();
    ++m_bannerRequest;
    if (MaxMediationController* max = rv.MAXManager.Get()) max->Hide_MAX_Banner();
}

void BannerPlacements::Admob_BannerSize(std::string BannerSize) {
    RemoteValues& rv = Self();
    // Cleared first, so that a collapsible request does not leave the flag set for the plain
    // banner that follows it.
    rv.Collapsible_Banner = false;
    if (BannerSize == "Banner") {
        Banner_adSize = admob::AdSize::Banner();
    } else if (BannerSize == "Adaptive") {
        // The adaptive size is the landscape one at full width; the orientation of the screen is
        // not looked at here.
        Banner_adSize = admob::AdSize::LandscapeAnchoredAdaptive(admob::AdSize::kFullWidth);
    } else if (BannerSize == "Smart") {
        Banner_adSize = admob::AdSize::SmartBanner();
    } else if (BannerSize == "Collapsible") {
        // Same size as a plain banner; the flag on the next line is all that tells the two apart.
        Banner_adSize = admob::AdSize::Banner();
        rv.Collapsible_Banner = true;
    } else {
        // An unknown size name gives the standard banner instead of a refusal.
        Banner_adSize = admob::AdSize::Banner();
    }
}

// Turns a position name into AdMob's value. With centring on, BottomLeft becomes Bottom; with it
// off, it stays BottomLeft. CenterLeft and CenterRight, which the MAX list knows, are not handled
// here and end in the last branch, at the top. Centring follows the setting alone, so it also
// applies to players below the collapsible level and to plain banners.
void BannerPlacements::Admob_BannerPositon(std::string BannerPosition) {
    RemoteValues& rv = Self();
    using P = admob::AdPosition;
    // While collapsible banners are configured, a corner is the middle of
    // its edge: a collapsible banner spans the edge.
    const bool centred = rv.LoadRemoteValues.Other_Varibles.Collapsible_Banner_AfterLevels;
    if (BannerPosition == "TopCenter")
        Admob_Banner_adPosition = P::Top;
    else if (BannerPosition == "TopLeft")
        Admob_Banner_adPosition = centred ? P::Top : P::TopLeft;
    else if (BannerPosition == "TopRight")
        Admob_Banner_adPosition = centred ? P::Top : P::TopRight;
    else if (BannerPosition == "Center")
        Admob_Banner_adPosition = P::Center;
    else if (BannerPosition == "BottomCenter")
        Admob_Banner_adPosition = P::Bottom;
    else if (BannerPosition == "BottomLeft")
        Admob_Banner_adPosition = centred ? P::Bottom : P::BottomLeft;
    else if (BannerPosition == "BottomRight")
        Admob_Banner_adPosition = centred ? P::Bottom : P::BottomRight;
    else
        Admob_Banner_adPosition = centred ? P::Top : P::TopLeft;
}

namespace {

/// The nine names both MAX position lists share, in their order; -1 for
/// any other name.
int MaxPositionIndex(const std::string& name) {
    // The order is binding: callers cast the index straight to a MAX enum, so moving a name would
    // send banners to the wrong place. Center, for example, is index 3 and BottomCenter is 7.
    constexpr const char* kNames[] = {"TopLeft",    "TopCenter",    "TopRight",
                                      "Center",     "CenterLeft",   "CenterRight",
                                      "BottomLeft", "BottomCenter", "BottomRight"};
    // The bound must equal the number of names in the table. The comparison is exact, including
    // upper and lower case.
    for (int i = 0; i < 9; ++i)
        if (name == kNames[i]) return i;
    // Not a valid enum value, so callers must test for it before they cast.
    return -1;
}

} // namespace

void BannerPlacements::Max_BannerPositon(std::string Max_BannerPos) {
    const int i = MaxPositionIndex(Max_BannerPos);
    // Unknown names go to the top centre here, while the square banner below falls back to the top
    // left.
    Max_Banner_Position = i < 0 ? MaxBannerPosition::TopCenter : static_cast<MaxBannerPosition>(i);
}

// Unlike the ordinary banner, corners are kept as corners whatever the collapsible setting says.
// Unknown names, CenterLeft and CenterRight among them, give the top left.
void BannerPlacements::Admob_Square_BannerPositon(std::string Square_BannerPosition) {
    using P = admob::AdPosition;
    const std::string& p = Square_BannerPosition;
    if (p == "TopCenter")
        Admob_SquareBanner_adPosition = P::Top;
    else if (p == "TopLeft")
        Admob_SquareBanner_adPosition = P::TopLeft;
    else if (p == "TopRight")
        Admob_SquareBanner_adPosition = P::TopRight;
    else if (p == "Center")
        Admob_SquareBanner_adPosition = P::Center;
    else if (p == "BottomCenter")
        Admob_SquareBanner_adPosition = P::Bottom;
    else if (p == "BottomLeft")
        Admob_SquareBanner_adPosition = P::BottomLeft;
    else if (p == "BottomRight")
        Admob_SquareBanner_adPosition = P::BottomRight;
    else
        Admob_SquareBanner_adPosition = P::TopLeft;
}

void BannerPlacements::Max_Square_BannerPositon(std::string Max_Sqaure_BannerPos) {
    const int i = MaxPositionIndex(Max_Sqaure_BannerPos);
    // The same index is cast to a different enum, so the name table has to match the order of
    // both.
    Max_SquareBanner_Position =
        i < 0 ? MaxAdViewPosition::TopLeft : static_cast<MaxAdViewPosition>(i);
}

// A placement that is switched off returns before Call_Banner_Ad. It therefore takes no request
// number and hides nothing: a banner already up stays, and one waiting for consent is not
// superseded.
void BannerPlacements::ShowBannerPlacement(const BannerRecord& r, const char* Name) {
    if (!r.AdStatus) return RecordAdDecision(Name, "Banner", r.AdType, AdGate::PlacementOff);
    Call_Banner_Ad(r.AdType, r.AdSize, r.BannerPosition, Name);
}

// This and the methods after it pair a record with the name used in the decision records; the
// gates and the network choice are left to the shared path.
void BannerPlacements::Show_PrivacyPolicy_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.PrivacyPolicy_Banner, "PrivacyPolicy_Banner");
}

void BannerPlacements::Show_MainMenuScreen_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.MainMenuScreen_Banner, "MainMenuScreen_Banner");
}

void BannerPlacements::Show_VehicleSelection_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.VehicleSelection_Banner,
                        "VehicleSelection_Banner");
}

void BannerPlacements::Show_ModeSelection_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.ModeSelection_Banner, "ModeSelection_Banner");
}

void BannerPlacements::Show_LevelSelection_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.LevelSelection_Banner, "LevelSelection_Banner");
}

void BannerPlacements::Show_IAPScreen_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.IAPScreen_Banner, "IAPScreen_Banner");
}

void BannerPlacements::Show_GamePlay_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.GamePlay_Banner, "GamePlay_Banner");
}

void BannerPlacements::Show_GameComplete_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.GameComplete_Banner, "GameComplete_Banner");
}

void BannerPlacements::Show_GameFail_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.GameFail_Banner, "GameFail_Banner");
}

void BannerPlacements::Show_GameTimeUp_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.GameTimeUp_Banner, "GameTimeUp_Banner");
}

void BannerPlacements::Show_PauseMenu_Banner_Ad() {
    RemoteValues& rv = Self();
    ShowBannerPlacement(rv.LoadRemoteValues.Banner.PauseMenu_Banner, "PauseMenu_Banner");
}

// Its settings sit in the ad-break record, not in the banner group, so the switch is checked here
// instead of in ShowBannerPlacement.
void BannerPlacements::Show_AdBreak_Banner_Ad() {
    RemoteValues& rv = Self();
    const AdBreakInterstitial& r = rv.LoadRemoteValues.AdBreak_Interstitial;
    if (!r.AdBreakBanner)
        return RecordAdDecision("AdBreak_Banner", "Banner", r.AdBreakBannerType,
                                AdGate::PlacementOff);
    Call_Banner_Ad(r.AdBreakBannerType, r.BannerAdSize, r.BannerPosition, "AdBreak_Banner");
}

// No placement record and so no placement switch; the format, RAM and consent gates in
// Call_Banner_Ad still apply.
void BannerPlacements::Show_Admob_Banner_Top() {
    Call_Banner_Ad("Admob", "Banner", "TopCenter", "Direct_Banner");
}

// If MAX has no banner loaded and fail-over is on, the banner that comes is AdMob's.
void BannerPlacements::Show_MAX_Banner_Top() {
    Call_Banner_Ad("MAX", "Banner", "TopCenter", "Direct_Banner");
}

void BannerPlacements::Call_Square_Banner_Ad(std::string AdType, std::string SquareBannerPosition,
                                             std::string PlacementName) {
    RemoteValues& rv = Self();
    const auto record = [&](AdGate gate) {
        RecordAdDecision(PlacementName, "SquareBanner", AdType, gate);
    };
    // A counter separate from the ordinary banners, so hiding or requesting one kind does not
    // cancel a waiting request of the other.
    const uint64_t request = ++m_squareBannerRequest;
    if (!rv.All_SquareBanners_Status) return record(AdGate::FormatSwitch);
    rv.SquareBanner_PlacementName = PlacementName;
    if (!rv.RamGateOpen()) return record(AdGate::RamGate);
    if (RemoteValues::ConsentPending()) {
        record(AdGate::ConsentPending);
        // On settled consent the whole call runs again with its gates, provided the object still
        // exists and no later request or hide has moved the counter.
        GDPRWork::WhenConsentSettled(
            [self = Ref<RemoteValues>(&rv), request, AdType, SquareBannerPosition, PlacementName] {
                if (self && self->m_squareBannerRequest == request)
                    self->Call_Square_Banner_Ad(AdType, SquareBannerPosition, PlacementName);
            });
        return;
    }
    // Hidden first, so that the hide does not take this request back.
    Hide_All_SquareBanner_Ad();
    AdDecisions::Open(PlacementName, "SquareBanner", AdNetworkFor("SquareBanner", AdType), AdType);
    if (AdType == "Admob") {
        Admob_Square_BannerPositon(SquareBannerPosition);
        if (GoogleAdMobController* admob = rv.AdmobManager.Get())
            admob->RequestSquareBannerAd(Admob_SquareBanner_adPosition);
        return;
    }
    // There is no fail-over for square banners: if MAX is chosen and its controller is missing,
    // nothing is shown.
    MaxMediationController* max = rv.MAXManager.Get();
    if (!max) return;
    if (AdType == "MAX") {
        Max_Square_BannerPositon(SquareBannerPosition);
        max->ShowMaxSqaureBanner(Max_SquareBanner_Position);
    } else {
        // A network name that is neither of the two still goes to MAX, but the requested position
        // is ignored and the top left is used.
        max->ShowMaxSqaureBanner(MaxAdViewPosition::TopLeft);
    }
}

// Takes down both networks' square banners and, by moving the counter, drops one that still waits
// for consent.
void BannerPlacements::Hide_All_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ++m_squareBannerRequest;
    if (GoogleAdMobController* admob = rv.AdmobManager.Get()) admob->DestroySquareBannerAd();
    if (MaxMediationController* max = rv.MAXManager.Get()) max->HideMaxSqaureBanner();
}

// As with banners, a switched-off placement leaves the request counter and the screen untouched.
void BannerPlacements::ShowSquareBannerPlacement(const SquareBannerRecord& r, const char* Name) {
    if (!r.AdStatus) return RecordAdDecision(Name, "SquareBanner", r.AdType, AdGate::PlacementOff);
    Call_Square_Banner_Ad(r.AdType, r.SqaureBannerPosition, Name);
}

void BannerPlacements::Show_ExitPanel_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.ExitPanel_SquareBanner,
                              "ExitPanel_SquareBanner");
}

void BannerPlacements::Show_LoadingScreen_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.LoadingScreen_SquareBanner,
                              "LoadingScreen_SquareBanner");
}

void BannerPlacements::Show_Gameplay_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.Gameplay_SquareBanner,
                              "Gameplay_SquareBanner");
}

void BannerPlacements::Show_ModeSelection_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.ModeSelection_SquareBanner,
                              "ModeSelection_SquareBanner");
}

// The record and the reported name both say PausePanel, so that is the name to look for in the
// decision records.
void BannerPlacements::Show_PauseMenu_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.PausePanel_SquareBanner,
                              "PausePanel_SquareBanner");
}

void BannerPlacements::Show_GameOver_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.GameOver_SquareBanner,
                              "GameOver_SquareBanner");
}

void BannerPlacements::Show_SettingPanel_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.SettingPanel_SquareBanner,
                              "SettingPanel_SquareBanner");
}

void BannerPlacements::Show_DirectControlled_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    ShowSquareBannerPlacement(rv.LoadRemoteValues.SquareBanner.DirectControlled_SquareBanner,
                              "DirectControlled_SquareBanner");
}

// Read from the ad-break record like the ad-break banner, with its own switch, type and position.
void BannerPlacements::Show_AdBreakPanel_SquareBanner_Ad() {
    RemoteValues& rv = Self();
    const AdBreakInterstitial& r = rv.LoadRemoteValues.AdBreak_Interstitial;
    if (!r.AdBreakSquareBanner)
        return RecordAdDecision("AdBreakPanel_SquareBanner", "SquareBanner",
                                r.AdBreakSqaureBannerType, AdGate::PlacementOff);
    Call_Square_Banner_Ad(r.AdBreakSqaureBannerType, r.SquareBannerPosition,
                          "AdBreakPanel_SquareBanner");
}

} // namespace ka
