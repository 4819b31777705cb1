#include "ads/orchestration/remote_values.h"

#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/gameanalytics.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/data_manager.h"
#include "player/rate_us_controller.h"

#include <cmath>
#include <cstdint>

namespace ka {
namespace {

/// A document's seconds as a timer can count them: NaN or a negative value
/// is no wait at all, an infinite one a wait that never ends (the document
/// asked for it) but never a hang.
float TimerSeconds(float seconds) {
    if (std::isnan(seconds) || seconds < 0) return 0;
    return seconds;
}

/// A document's MiB figure as the RAM gate compares it: NaN asks for
/// nothing.
float MiBFigure(float mib) {
    return std::isnan(mib) ? 0 : mib;
}

constexpr const char* kRemoteDocumentKey = "RemoteJsonValues";

} // namespace

void RemoteValues::VisitFields(FieldVisitor& v) {
    Field(v, "MAXManager", MAXManager);
    Field(v, "AdmobManager", AdmobManager);
    Field(v, "TestAds", TestAds);
    Field(v, "ShowDebugLogs", ShowDebugLogs);
    Field(v, "CheckInternet", CheckInternet);
    Field(v, "Direct_Interstitial_Call", Direct_Interstitial_Call);
    Field(v, "TimeAfterShowAd", TimeAfterShowAd);
    Field(v, "IsCoreGameplayLoop", IsCoreGameplayLoop);
    Field(v, "Menu_To_Gameplay_Loop", Menu_To_Gameplay_Loop);
    Field(v, "User_Current_Level", User_Current_Level);
    Field(v, "All_AppOpen_Status", All_AppOpen_Status);
    Field(v, "All_Banners_Status", All_Banners_Status);
    Field(v, "All_SquareBanners_Status", All_SquareBanners_Status);
    Field(v, "All_Intersitial_Status", All_Intersitial_Status);
    Field(v, "All_Rewarded_Status", All_Rewarded_Status);
    Field(v, "Is_FreeMode", Is_FreeMode);
    Field(v, "FireBase_Zego_Ad_Timer", FireBase_Zego_Ad_Timer);
    Field(v, "Show_Banner_FailOver_Ads", Show_Banner_FailOver_Ads);
    Field(v, "Show_Intersitial_FailOver_Ads", Show_Intersitial_FailOver_Ads);
    Field(v, "Show_Rewarded_FailOver_Ads", Show_Rewarded_FailOver_Ads);
    Field(v, "LoadRemoteValues", LoadRemoteValues);
    Field(v, "AdsPurchased", AdsPurchased);
    Field(v, "Intersitital_Adtype", Intersitital_Adtype);
    Field(v, "AppOpen_PlacementName", AppOpen_PlacementName);
    Field(v, "Banner_PlacementName", Banner_PlacementName);
    Field(v, "SquareBanner_PlacementName", SquareBanner_PlacementName);
    Field(v, "Intersitital_PlacementName", Intersitital_PlacementName);
    Field(v, "Rewarded_PlacementName", Rewarded_PlacementName);
    Field(v, "Collapsible_Banner", Collapsible_Banner);
    Field(v, "ShowIntersititalPanel", ShowIntersititalPanel);
    Field(v, "ShowAdNow", ShowAdNow);
    Field(v, "Initial_GearUp_Complete", Initial_GearUp_Complete);
    Field(v, "FirebaseAdTimerWait", FirebaseAdTimerWait);
}

void RemoteValues::Awake() {
    if (!Instance) Instance = this;
    // The orchestrator outlives the first scene even while its start-up is
    // still waiting (a slow source outlasts the splash), and when the
    // start-up fails: the game calls it from every level.
    DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    StartRoutine("StartUp", StartUp());
}

Routine RemoteValues::StartUp() {
    RemoteConfigService* service = Service<RemoteConfigService>();
    if (!service) {
        StartUpFailed("service layer", "no remote configuration service");
        co_return;
    }
    if (service->State() == RemoteConfigService::ServicesState::Uninitialized) {
        ServiceTask init = service->InitializeServices();
        co_await init.Operation();
        if (init.Failed()) {
            StartUpFailed("service layer", init.Error());
            co_return;
        }
    }
    service = Service<RemoteConfigService>();
    if (!service) {
        StartUpFailed("sign-in", "no remote configuration service");
        co_return;
    }
    if (!service->IsSignedIn()) {
        ServiceTask signIn = service->SignInAnonymously();
        co_await signIn.Operation();
        if (signIn.Failed()) {
            StartUpFailed("sign-in", signIn.Error());
            co_return;
        }
    }
    service = Service<RemoteConfigService>();
    if (!service) {
        StartUpFailed("fetch", "no remote configuration service");
        co_return;
    }
    m_fetchHandler = service->AddFetchCompleted(
        [self = Ref<RemoteValues>(this)](const ConfigResponse& response) {
            if (self) self->ApplyRemoteConfig(response);
        });
    ServiceTask fetch = FetchConfigsAsync();
    co_await fetch.Operation();
    if (fetch.Failed()) {
        StartUpFailed("fetch", fetch.Error());
        co_return;
    }
    Log::SetEnabled(ShowDebugLogs);
}

void RemoteValues::StartUpFailed(const std::string& step, const std::string& error) {
    if (!m_startUpFailureLogged) {
        m_startUpFailureLogged = true;
        Log::Error("ads", "remote configuration " + step + " failed (" + error +
                              "); the ads run on the built-in document");
    }
    ApplyBuiltInIfNothingApplied();
    Log::SetEnabled(ShowDebugLogs);
}

void RemoteValues::ApplyBuiltInIfNothingApplied() {
    if (m_applied) return;
    // The tree already holds the built-in document: apply it as a fetch would.
    GetServerPlacementInfoResponse();
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->InitializeAdmob();
    if (MaxMediationController* max = MAXManager.Get()) max->InitializeAppLovin();
}

void RemoteValues::Start() {
    ThreadDispatcher::Initialize();
    // Where consent is required GameAnalytics collects only once the flow
    // has settled, as every other service does; what the game reports
    // before then waits in the client.
    GDPRWork::WhenConsentSettled([] {
        if (GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>()) {
            ga->Initialize();
            ga->SubscribeMaxImpressions();
        }
    });
    if (TestAds) ShowDebugLogs = true;
    Direct_Interstitial_Call = false;
    // A service that answers at once has applied its document already:
    // its values stand.
    if (!m_applied) {
        IsCoreGameplayLoop = false;
        Menu_To_Gameplay_Loop = false;
        ShowIntersititalPanel = true;
    }
    const int32_t removeAds = PlayerPrefs::GetInt("RemoveAds", 0);
    if (removeAds == 0)
        AdsPurchased = false;
    else if (removeAds == 1)
        AdsPurchased = true;
}

void RemoteValues::Update() {
    AdvanceTimers(Time::DeltaTime());
    if (m_heldShow && !RateUsController::PanelOpen()) {
        const std::function<void()> show = std::move(m_heldShow);
        m_heldShow = nullptr;
        show();
    }
    if (m_firebaseWaited >= 0 && !m_firebaseSettled) {
        m_firebaseWaited += Time::UnscaledDeltaTime();
        if (!(m_firebaseWaited < FirebaseAdTimerWait)) FirebaseAdTimerResolved(std::nullopt);
    }
}

void RemoteValues::OnDestroy() {
    Decisions.EndOpen();
}

void RemoteValues::AdvanceTimers(float scaledDelta) {
    if (timerStartedDelayAdTimer && !ShowAdNow) {
        currentTimeDelayAdTimer += scaledDelta;
        if (currentTimeDelayAdTimer >= timeToCompleteDelayAdTimer) {
            ShowAdNow = true;
            currentTimeDelayAdTimer = 0;
        }
    }
    if (timerStartedInitialAdTimer && !Initial_GearUp_Complete) {
        currentTimeInitialAdTimer += scaledDelta;
        if (currentTimeInitialAdTimer >= timeToComplete_InitialAdTimer) {
            Initial_GearUp_Complete = true;
            currentTimeInitialAdTimer = 0;
        }
    }
}

bool RemoteValues::ReadDocument(std::string_view text) {
    const JsonResult read = FromJsonOverwrite(text, LoadRemoteValues);
    if (!read) {
        Log::Error("ads", "the remote ad configuration was not read, the records stay as they "
                          "were: " +
                              read.error);
        return false;
    }
    return true;
}

void RemoteValues::ApplyRemoteConfig(const ConfigResponse& /*response*/) {
    if (RemoteConfigService* service = Service<RemoteConfigService>())
        m_cashedConfig = service->AppConfiguration();
    if (OnRemoteConfigUpdated) OnRemoteConfigUpdated(m_cashedConfig);
    ReadDocument(m_cashedConfig.GetJson(kRemoteDocumentKey, "{}"));
    m_applied = true;
    GetServerPlacementInfoResponse();
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->InitializeAdmob();
    if (MaxMediationController* max = MAXManager.Get()) max->InitializeAppLovin();
}

ServiceTask RemoteValues::FetchConfigsAsync() {
    RemoteConfigService* service = Service<RemoteConfigService>();
    if (!service) return ServiceTask::Done("no remote configuration service");
    return service->FetchConfigs(UserAttributes{}, AppAttributes{});
}

void RemoteValues::GetConfigAgain() {
    FetchConfigsAsync();
}

void RemoteValues::GetServerPlacementInfoResponse() {
    m_applied = true;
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
            ShowAdNow = true;
        }
    } else {
        // The Firebase value may already be known, may come later, or may
        // never come: the timer starts when the later of the two is in.
        if (!m_firebaseSettled && m_firebaseWaited < 0) m_firebaseWaited = 0;
        StartDelayAdTimerWhenSettled();
    }
    if (doc.Initial_GearUpTimerWork.InitialTimer) StartInitialAdAdTimer();
    ShowIntersititalPanel = doc.Interstitial_LoadingPanel.ShowPanel;
    TimeAfterShowAd = TimerSeconds(doc.Interstitial_LoadingPanel.Interstitial_AdTimer) - 0.3f;
    if (DeviceRamCheck* ram = DeviceRamCheck::Instance.Get()) {
        ram->deviceMemNeeded = MiBFigure(doc.Other_Varibles.Min_Total_RAM);
        ram->No_Ads_Threshold = MiBFigure(doc.Other_Varibles.Available_RAM_Threshold);
        ram->Native_RAM_Check();
    }
}

void RemoteValues::AssignAdIds() {
    const AdIds& ids = LoadRemoteValues.AdIds;
    auto put = [](std::string& field, const std::string& id) {
        if (!id.empty()) field = id;
    };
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

void RemoteValues::StartDelayAdTimer() {
    timerStartedDelayAdTimer = true;
    if (DataManager* data = DataManager::Instance.Get())
        User_Current_Level = data->currentLevelNo + 1;
    const float seconds = FireBase_Zego_Ad_Timer && m_firebaseAdTimer
                              ? *m_firebaseAdTimer
                              : LoadRemoteValues.DelayAds_Work.AdsDelay_Timer;
    timeToCompleteDelayAdTimer = TimerSeconds(seconds);
}

void RemoteValues::ResetDelayAdTimer() {
    ShowAdNow = false;
    currentTimeDelayAdTimer = 0;
    Direct_Interstitial_Call = false;
}

void RemoteValues::StartInitialAdAdTimer() {
    timerStartedInitialAdTimer = true;
    timeToComplete_InitialAdTimer =
        TimerSeconds(LoadRemoteValues.Initial_GearUpTimerWork.InitialDelay_Timer);
}

void RemoteValues::ResetInitialAdAdTimer() {
    Initial_GearUp_Complete = false;
    currentTimeInitialAdTimer = 0;
    Direct_Interstitial_Call = false;
}

void RemoteValues::FirebaseAdTimerResolved(std::optional<float> adTimer) {
    if (adTimer) m_firebaseAdTimer = adTimer;
    m_firebaseSettled = true;
    m_firebaseWaited = -1;
    StartDelayAdTimerWhenSettled();
}

void RemoteValues::StartDelayAdTimerWhenSettled() {
    if (!m_applied || !m_firebaseSettled || !FireBase_Zego_Ad_Timer) return;
    if (!LoadRemoteValues.DelayAds_Work.DelayTimer) return;
    StartDelayAdTimer();
    ShowAdNow = true;
}

void RemoteValues::RateUs(int Current_Level_Num) {
    const RateUsPanel& panel = LoadRemoteValues.RateUs_Panel;
    if (!panel.ShowPanel) return;
    const int64_t level = Current_Level_Num, n = panel.ShowAfterLevel;
    // 64-bit, so that the lowest level number over -1 cannot overflow; with
    // n = 0 only level 0 is due.
    const bool due = level == n || (n != 0 && level % n == 0);
    if (!due) return;
    if (RateUsController* controller = RateUsController::Instance.Get()) controller->RateUs();
}

void RemoteValues::DebugLog(std::string_view message) {
    if (ShowDebugLogs) Log::Info("ads", message);
}

AdLayerState* AdLayerState::Current() {
    return RemoteValues::Instance.Get();
}

EventCatalogue* EventCatalogue::Current() {
    return RemoteValues::Instance.Get();
}

std::optional<std::string> AdLayerState::GetAdvertisingID() {
    const AndroidJavaObject context = RemoteValues::GetAndroidContext();
    if (context.IsNull()) return std::nullopt;
    const JavaValue list[] = {JavaValue(context)};
    JavaValue id =
        android_detail::CallStatic("com.zarn.device.ZARNMonetization", "getAdvertisingId", list);
    if (std::string* s = std::get_if<std::string>(&id)) return std::move(*s);
    return std::nullopt;
}

AndroidJavaObject RemoteValues::GetAndroidContext() {
    return AndroidJavaClass(std::string(kAndroidPlayerClass))
        .GetStatic<AndroidJavaObject>("currentActivity");
}

KA_REGISTER_COMPONENT(RemoteValues)

} // namespace ka
