/*
 * Runs the ad layer from start-up to teardown. Awake launches StartUp, which initializes the
 * service, signs in, registers a handler and fetches; the handler applies the document, while a
 * failed step falls back to the built-in one. Start may run before or after a document is applied,
 * and m_applied tells it whether to write its defaults. Update then advances the timers and
 * releases an interstitial held back by the rating panel. Other code reaches this object as
 * AdLayerState or EventCatalogue through their Current functions.
 */
#include "ads/orchestration/remote_values.h"

#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/gameanalytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/rate_us_controller.h"

#include <cstdint>

namespace ka {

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
    // The first instance keeps the role, unlike NetCheckerUser, where a newer one takes over.
    if (!Instance) Instance = this;
    // The orchestrator outlives the first scene even while its start-up is
    // still waiting (a slow source outlasts the splash), and when the
    // start-up fails: the game calls it from every level.
    DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    StartRoutine("StartUp", StartUp());
}

// Each step must succeed before the next begins, and each failure ends the routine through
// StartUpFailed, so the game is left with the built-in document applied if no other was.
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
    // Looked up again after each wait: the routine was suspended meanwhile, and the pointer held
    // before may no longer be valid.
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
    // Registered before the fetch starts, so that a service answering at once is still heard. The
    // registration outlives this routine and also serves fetches made later by GetConfigAgain.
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
    // Applied at the end, so that the ShowDebugLogs setting does not affect messages from the
    // steps above.
    Log::SetEnabled(ShowDebugLogs);
}

void RemoteValues::StartUpFailed(const std::string& step, const std::string& error) {
    if (!m_startUpFailureLogged) {
        m_startUpFailureLogged = true;
        Log::Error("ads", "remote configuration " + step + " failed (" + error +
                              "); the ads run on the built-in document");
    }
    // Does nothing when a fetch has already been applied, so a late failure cannot restart the
    // timers or networks.
    ApplyBuiltInIfNothingApplied();
    // Placed after the error above, which switching the log off first could suppress.
    Log::SetEnabled(ShowDebugLogs);
}

void RemoteValues::Start() {
    ThreadDispatcher::Initialize();
    // Where consent is required GameAnalytics collects only once the flow
    // has settled, as every other service does; what the game reports
    // before then waits in the client.
    GDPRWork::WhenConsentSettled([] {
        // The service is looked up when consent settles, not when the callback is registered,
        // since the two may be far apart.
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
        // These defaults replace whatever values the fields were loaded with, and hold until a
        // document is applied.
        IsCoreGameplayLoop = false;
        Menu_To_Gameplay_Loop = false;
        ShowIntersititalPanel = true;
    }
    // A missing entry reads as 0, meaning not purchased. A value other than 0 or 1, such as 2,
    // leaves AdsPurchased as it was.
    const int32_t removeAds = PlayerPrefs::GetInt("RemoveAds", 0);
    if (removeAds == 0)
        AdsPurchased = false;
    else if (removeAds == 1)
        AdsPurchased = true;
}

void RemoteValues::Update() {
    // Scaled time: these timers stand still while the game is paused with a time scale of 0. The
    // Firebase wait below uses unscaled time and runs on through such a pause.
    AdvanceTimers(Time::DeltaTime());
    if (m_heldShow && !RateUsController::PanelOpen()) {
        // The held call is moved out and the member cleared before it runs, because the call may
        // itself store a new one, which clearing afterwards would erase. The explicit null is
        // needed since a moved-from std::function has no guaranteed state.
        const std::function<void()> show = std::move(m_heldShow);
        m_heldShow = nullptr;
        show();
    }
    AdvanceFirebaseWait(Time::UnscaledDeltaTime());
}

void RemoteValues::OnDestroy() {
    Decisions.EndOpen();
}

void RemoteValues::RateUs(int Current_Level_Num) {
    const RateUsPanel& panel = LoadRemoteValues.RateUs_Panel;
    if (!panel.ShowPanel) return;
    // With ShowAfterLevel at 3, levels 3, 6 and 9 are due, while 7 is not, as 7 % 3 is 1. Level 0
    // is due for any setting.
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

// Defined here because converting to the base class needs the complete RemoteValues type. The
// result is null until the first Awake has run, so callers have to test it.
AdLayerState* AdLayerState::Current() {
    return RemoteValues::Instance.Get();
}

EventCatalogue* EventCatalogue::Current() {
    return RemoteValues::Instance.Get();
}

std::optional<std::string> AdLayerState::GetAdvertisingID() {
    const AndroidJavaObject context = RemoteValues::GetAndroidContext();
    // Without a current activity there is no context to pass to the Java method, so the call is
    // not made.
    if (context.IsNull()) return std::nullopt;
    const JavaValue list[] = {JavaValue(context)};
    JavaValue id =
        android_detail::CallStatic("com.zarn.device.ZARNMonetization", "getAdvertisingId", list);
    // Only a string reply counts as an id, and an empty one is still returned as a value; a reply
    // of another type gives no id.
    if (std::string* s = std::get_if<std::string>(&id)) return std::move(*s);
    return std::nullopt;
}

AndroidJavaObject RemoteValues::GetAndroidContext() {
    return AndroidJavaClass(std::string(kAndroidPlayerClass))
        .GetStatic<AndroidJavaObject>("currentActivity");
}

KA_REGISTER_COMPONENT(RemoteValues)

} // namespace ka
