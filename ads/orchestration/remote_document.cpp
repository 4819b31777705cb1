/*
 * Turns the configuration text into working settings. The JSON is read over LoadRemoteValues,
 * GetServerPlacementInfoResponse copies its values to the members and objects that use them, and
 * the networks start last, with their ad unit ids in place. A completed fetch comes in through
 * ApplyRemoteConfig; a failed start-up comes in through ApplyBuiltInIfNothingApplied, which
 * applies the tree without reading anything. Both paths set m_applied, which keeps the fallback
 * from running once a document has been applied.
 */
#include "ads/orchestration/remote_document.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"

#include <cmath>

namespace ka {
namespace {

/// A document's MiB figure as the RAM gate compares it: NaN asks for
/// nothing.
float MiBFigure(float mib) {
    // Ordered comparisons with NaN are false, so a NaN limit would make the gate's answer depend
    // on how its test is worded; 0 is an ordinary minimum.
    return std::isnan(mib) ? 0 : mib;
}

constexpr const char* kRemoteDocumentKey = "RemoteJsonValues";

} // namespace

bool RemoteDocument::ReadDocument(std::string_view text) {
    const JsonResult read = FromJsonOverwrite(text, LoadRemoteValues);
    if (!read) {
        Log::Error("ads", "the remote ad configuration was not read, the records stay as they "
                          "were: " +
                              read.error);
        return false;
    }
    return true;
}

void RemoteDocument::ApplyBuiltInIfNothingApplied() {
    if (m_applied) return;
    // The tree already holds the built-in document: apply it as a fetch would.
    GetServerPlacementInfoResponse();
    StartNetworks();
}

void RemoteDocument::StartNetworks() {
    // Runs after each applied fetch, so both controllers can be asked to initialize more than once
    // in a run.
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->InitializeAdmob();
    if (MaxMediationController* max = MAXManager.Get()) max->InitializeAppLovin();
}

void RemoteDocument::ApplyRemoteConfig(const ConfigResponse& /*response*/) {
    // Without the service, the configuration cached by the previous fetch is used again.
    if (RemoteConfigService* service = Service<RemoteConfigService>())
        m_cashedConfig = service->AppConfiguration();
    if (OnRemoteConfigUpdated) OnRemoteConfigUpdated(m_cashedConfig);
    // A missing key yields an empty object, which names no record to change. The result is not
    // tested: when the text cannot be read, the tree as it stood is applied and the networks still
    // start.
    ReadDocument(m_cashedConfig.GetJson(kRemoteDocumentKey, "{}"));
    m_applied = true;
    GetServerPlacementInfoResponse();
    StartNetworks();
}

ServiceTask RemoteDocument::FetchConfigsAsync() {
    RemoteConfigService* service = Service<RemoteConfigService>();
    if (!service) return ServiceTask::Done("no remote configuration service");
    return service->FetchConfigs(UserAttributes{}, AppAttributes{});
}

void RemoteDocument::GetConfigAgain() {
    // The task is dropped because a completed fetch comes back through the handler that
    // RemoteValues::StartUp registers, which calls ApplyRemoteConfig.
    FetchConfigsAsync();
}

void RemoteDocument::GetServerPlacementInfoResponse() {
    m_applied = true;
    // The ids are assigned before anything else is applied, and both callers start the networks
    // only after this method returns.
    AssignAdIds();
    const RemoteValuesLoad& doc = LoadRemoteValues;
    All_AppOpen_Status = doc.Main_Control_Switch.All_AppOpen_Status;
    All_Banners_Status = doc.Main_Control_Switch.All_Banner_Status;
    All_SquareBanners_Status = doc.Main_Control_Switch.All_SquareBanner_Status;
    All_Intersitial_Status = doc.Main_Control_Switch.All_Intersitial_Status;
    All_Rewarded_Status = doc.Main_Control_Switch.All_Rewarded_Status;
    Show_Banner_FailOver_Ads = doc.FailOver_Controls.Show_Banner_FailOver_Ads;
    Show_Intersitial_FailOver_Ads = doc.FailOver_Controls.Show_Intersitial_FailOver_Ads;
    Show_Rewarded_FailOver_Ads = doc.FailOver_Controls.Show_Rewarded_FailOver_Ads;
    IsCoreGameplayLoop = doc.Other_Varibles.CoreGameplayLoop;
    Menu_To_Gameplay_Loop = doc.Other_Varibles.Menu_To_Gameplay;
    FireBase_Zego_Ad_Timer = doc.Other_Varibles.FireBase_AB_Test;
    if (!FireBase_Zego_Ad_Timer) {
        if (doc.DelayAds_Work.DelayTimer) {
            StartDelayAdTimer();
            // Set after the timer is started, so true is what stands whatever the start did to the
            // flag.
            ShowAdNow = true;
        }
    } else {
        // The Firebase value may already be known, may come later, or may
        // never come: the timer starts when the later of the two is in.
        AwaitFirebaseAdTimer();
        StartDelayAdTimerWhenSettled();
    }
    if (doc.Initial_GearUpTimerWork.InitialTimer) StartInitialAdAdTimer();
    ShowIntersititalPanel = doc.Interstitial_LoadingPanel.ShowPanel;
    // The wait is 0.3 seconds shorter than the document's timer: 3 seconds from TimerSeconds gives
    // 2.7. It can fall below zero, as 0 gives -0.3.
    TimeAfterShowAd = TimerSeconds(doc.Interstitial_LoadingPanel.Interstitial_AdTimer) - 0.3f;
    if (DeviceRamCheck* ram = DeviceRamCheck::Instance.Get()) {
        ram->deviceMemNeeded = MiBFigure(doc.Other_Varibles.Min_Total_RAM);
        ram->No_Ads_Threshold = MiBFigure(doc.Other_Varibles.Available_RAM_Threshold);
        // Checked again after both limits are written, so that the gate's result reflects the new
        // document and not the limits it had before.
        ram->Native_RAM_Check();
    }
}

void RemoteDocument::AssignAdIds() {
    const AdIds& ids = LoadRemoteValues.AdIds;
    auto put = [](std::string& field, const std::string& id) {
        // An empty id in the document keeps the one the controller already has, so a document may
        // supply just some of the ids.
        if (!id.empty()) field = id;
    };
    // In test mode AdMob keeps its own ids; the MAX ids below are assigned either way.
    if (!TestAds) {
        if (GoogleAdMobController* admob = AdmobManager.Get()) {
            put(admob->Admob_Banner_Id, ids.AdmobIds.AdmobBannerId);
            put(admob->Admob_SquareBanner_Id, ids.AdmobIds.AdmobSquareBannerId);
            put(admob->Admob_Interstitial_Id, ids.AdmobIds.AdmobIntersitialId);
            put(admob->Admob_Rewarded_Id, ids.AdmobIds.AdmobRewardedId);
            put(admob->Admob_AppOpen_Id, ids.AdmobIds.AdmobAppOpenId);
        }
    }
    if (MaxMediationController* max = MAXManager.Get()) {
        put(max->BannerAdUnitId, ids.MaxIds.MaxBannerId);
        put(max->InterstitialAdUnitId, ids.MaxIds.MaxIntersitialId);
        put(max->RewardedAdUnitId, ids.MaxIds.MaxRewardedId);
        put(max->MRecAdUnitId, ids.MaxIds.MaxMRecId);
        put(max->AppOpenAdUnitId, ids.MaxIds.MaxAppOpenId);
    }
}

} // namespace ka
