// The orchestrator's start-up, the apply sequence of a fetched document,
// the spacing and quiet-period timers, the rate-us gate and the small
// services, with a remote configuration service the test drives.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/admob.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/rate_us_controller.h"
#include "progress/data_manager.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_android_host.h"
#include "support/analytics_errors.h"
#include "support/fake_remote_config.h"
#include "support/fresh_prefs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <limits>
#include <optional>

namespace ka {
namespace {

// Starts the orchestrator over a fake configuration service and checks what a fetched document
// changes. Create() builds one inactive object with the RAM gate, both controllers and
// RemoteValues, lets the test adjust it, then activates it and steps the frames that start-up
// needs. From there a test reads the public fields directly, or moves time with Frames() and
// Seconds() to watch the timers. A test that needs several starts destroys the object and steps a
// frame before it calls Create() again. The last test needs no orchestrator: it asks for the
// advertising id through replaceable Android hosts.
constexpr float kFrame = 1.0f / 60;

// Collects what is logged under one domain for as long as the object lives. The listener holds a
// pointer to this object, so it must stay where it was made; the destructor ends the listening
// before `lines` goes.
class LogLines {
public:
    explicit LogLines(std::string domain) : m_domain(std::move(domain)) {
        m_id = Log::AddListener([this](LogLevel, std::string_view d, std::string_view m) {
            if (d == m_domain) lines.emplace_back(m);
        });
    }
    ~LogLines() { Log::RemoveListener(m_id); }
    std::vector<std::string> lines;

private:
    std::string m_domain;
    int m_id;
};

/// Counts the starts of the AdMob SDK; nothing loads.
struct CountingAdMob final : AdMobSdk {
    int starts = 0;
    // The completion callback is dropped, so for the controller the SDK has been started but never
    // reports that it is ready.
    void Initialize(std::function<void(const admob::InitializationStatus&)>) override { ++starts; }
    void SetRequestConfiguration(const admob::RequestConfiguration&) override {}
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetRaiseAdEventsOnMainThread(bool) override {}
    int SubscribeAppStateChanged(std::function<void(admob::AppState)>) override { return 1; }
    void UnsubscribeAppStateChanged(int) override {}
    std::shared_ptr<admob::BannerView> CreateBannerView(const std::string&, admob::AdSize,
                                                        admob::AdPosition) override {
        // No banner view is ever made, so the caller gets a null pointer.
        return nullptr;
    }
    void LoadInterstitialAd(const std::string&, const admob::AdRequest&,
                            admob::LoadCallback<admob::InterstitialAd>) override {}
    void LoadRewardedAd(const std::string&, const admob::AdRequest&,
                        admob::LoadCallback<admob::RewardedAd>) override {}
    void LoadAppOpenAd(const std::string&, const admob::AdRequest&,
                       admob::LoadCallback<admob::AppOpenAd>) override {}
    void OpenAdInspector(std::function<void(std::optional<admob::AdError>)>) override {}
};

/// The orchestrator with both controllers and the RAM gate on one object,
/// as the first scene makes them, over a service whose fetch brings
/// `document`.
class Orchestrator : public ::testing::Test {
protected:
    // Declared first so that it dies last: the service is uninstalled and the preferences are let
    // go while the engine still exists.
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<test::FakeRemoteConfig> service = std::make_shared<test::FakeRemoteConfig>();
    // Optional so that a test can take the service away before the fixture ends, as the last part
    // of the failed start-up test does.
    std::optional<ScopedService<RemoteConfigService>> installed;
    // This and the three pointers below don't own anything. They are set by Create() and are stale
    // once the object has been destroyed, until the next Create().
    DeviceRamCheck* ram = nullptr;
    GoogleAdMobController* admob = nullptr;
    MaxMediationController* max = nullptr;
    RemoteValues* remote = nullptr;

    Orchestrator() { installed.emplace(service); }
    ~Orchestrator() override {
        Log::SetEnabled(true); // the orchestrator sets the log switch
        Time::SetTimeScale(1);
    }

    void Create(std::string document = "{}",
                const std::function<void(RemoteValues&)>& scene = nullptr) {
        service->SetDocument(std::move(document));
        GameObject& go = GameObject::Create("RemoteValues");
        // Kept inactive while it is put together, so that the ids, the controllers and the test's
        // own changes are in place before start-up begins.
        go.SetActive(false);
        ram = &go.AddComponent<DeviceRamCheck>();
        admob = &go.AddComponent<GoogleAdMobController>();
        // These ids stand for the ones set in the scene. They differ from the ids in the test
        // documents, so a test can tell a kept id from a replaced one.
        admob->Admob_Banner_Id = "admob-banner";
        admob->Admob_Rewarded_Id = "admob-rewarded";
        max = &go.AddComponent<MaxMediationController>();
        max->BannerAdUnitId = "max-banner";
        max->RewardedAdUnitId = "max-rewarded";
        remote = &go.AddComponent<RemoteValues>();
        remote->ReadDocument(BuiltInRemoteDocument());
        remote->AdmobManager = admob;
        remote->MAXManager = max;
        // Runs after the built-in document and the controllers are set, so a test can override any
        // of them, and before activation, so that start-up sees the change.
        if (scene) scene(*remote);
        go.SetActive(true);
        Frames(4); // Start, then the start-up's waits
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    /// Scaled seconds, in frames of kFrame unscaled seconds.
    void Seconds(float unscaled) {
        // The small margin absorbs float rounding in the sum. For 0.2 s, twelve steps of 1/60 may
        // add up to slightly less than 0.2, and without the margin a thirteenth frame would run.
        for (float t = 0; t < unscaled - 1e-4f; t += kFrame)
            engine.Step(kFrame);
    }
};

TEST_F(Orchestrator, StartUpFetchesOnceAndAppliesTheDocumentAfterTheFirstFrame) {
    auto analytics = std::make_shared<test::AnalyticsErrors>();
    ScopedService<GameAnalyticsSdk> ga(analytics);
    Create(R"({"Main_Control_Switch":{"All_Banner_Status":false},
               "FailOver_Controls":{"Show_Rewarded_FailOver_Ads":false},
               "Other_Varibles":{"CoreGameplayLoop":true,"Menu_To_Gameplay":true}})");
    EXPECT_EQ(service->fetches, 1);
    EXPECT_EQ(service->Handlers(), 1);
    EXPECT_EQ(RemoteValues::Instance.Get(), remote);
    EXPECT_TRUE(ThreadDispatcher::IsInitialized());
    EXPECT_EQ(analytics->initialized, 1);
    EXPECT_EQ(analytics->maxSubscriptions, 1);
    EXPECT_FALSE(remote->All_Banners_Status);
    // The document doesn't mention this switch, so the value is the one that was there before the
    // fetch. The same goes for the banner fail-over switch below.
    EXPECT_TRUE(remote->All_Intersitial_Status);
    EXPECT_FALSE(remote->Show_Rewarded_FailOver_Ads);
    EXPECT_TRUE(remote->Show_Banner_FailOver_Ads);
    EXPECT_TRUE(remote->IsCoreGameplayLoop);
    EXPECT_TRUE(remote->Menu_To_Gameplay_Loop);
    EXPECT_TRUE(remote->CashedConfig().HasKey("RemoteJsonValues"));
    // The object lives in the persistent scene, which is what keeps it through a scene change.
    EXPECT_EQ(&remote->GetGameObject().GetScene(), &SceneManager::PersistentScene());

    // A later fetch runs the whole sequence again over what is there.
    service->SetDocument(R"({"Main_Control_Switch":{"All_Banner_Status":true}})");
    // The handler is set only after start-up, so it counts the second fetch alone. No frame is
    // stepped before the check, because the fake service answers within the call.
    int heard = 0;
    remote->OnRemoteConfigUpdated = [&](const AppConfig& config) {
        ++heard;
        EXPECT_TRUE(config.HasKey("RemoteJsonValues"));
    };
    remote->GetConfigAgain();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(remote->All_Banners_Status);
    EXPECT_FALSE(remote->Show_Rewarded_FailOver_Ads) << "kept from the earlier document";
}

// Each network gets one new id and one empty id, so a single start shows both rules: a filled id
// replaces the scene's, and an empty one leaves it alone.
TEST_F(Orchestrator, AdIdsTestModeSkipsAdMobIdsButNotMaxIdsAndEmptyIdsKeepTheOldOnes) {
    const char* doc = R"({"AdIds":{
        "AdmobIds":{"AdmobBannerId":"doc-admob-banner","AdmobRewardedId":""},
        "MaxIds":{"MaxBannerId":"doc-max-banner","MaxRewardedId":""}}})";
    for (bool testAds : {false, true}) {
        Create(doc, [&](RemoteValues& r) { r.TestAds = testAds; });
        EXPECT_EQ(admob->Admob_Banner_Id, testAds ? "admob-banner" : "doc-admob-banner");
        EXPECT_EQ(admob->Admob_Rewarded_Id, "admob-rewarded");
        EXPECT_EQ(max->BannerAdUnitId, "doc-max-banner");
        EXPECT_EQ(max->RewardedAdUnitId, "max-rewarded");
        EXPECT_EQ(remote->ShowDebugLogs, testAds) << "test ads force the debug logs on";
        // The extra frame lets the object go before the next Create() makes another RemoteValues
        // in its place.
        Destroy(remote->GetGameObject());
        Frames(1);
    }
}

// A timer below zero is raised to 0 before the 0.3 s is taken off: 2 gives 1.7, 0 gives -0.3, and
// -40 gives -0.3 as well, not -40.3. The result itself is not raised to 0.
TEST_F(Orchestrator, TimeAfterShowAdIsThePanelTimeLessThreeTenthsEvenWithThePanelOff) {
    struct TimerCase {
        const char* doc;
        float expected;
        bool panel;
    };
    const TimerCase cases[] = {
        {R"({"Interstitial_LoadingPanel":{"ShowPanel":true,"Interstitial_AdTimer":2}})", 1.7f,
         true},
        {R"({"Interstitial_LoadingPanel":{"ShowPanel":false,"Interstitial_AdTimer":0}})", -0.3f,
         false},
        // Absurd values: no wait rather than a negative or endless one.
        {R"({"Interstitial_LoadingPanel":{"ShowPanel":true,"Interstitial_AdTimer":-40}})", -0.3f,
         true},
    };
    for (const TimerCase& c : cases) {
        Create(c.doc);
        EXPECT_FLOAT_EQ(remote->TimeAfterShowAd, c.expected) << c.doc;
        EXPECT_EQ(remote->ShowIntersititalPanel, c.panel) << c.doc;
        Destroy(remote->GetGameObject());
        Frames(1);
    }
}

TEST_F(Orchestrator, RemoveAdsZeroClearsOneSetsAndAnyOtherValueKeeps) {
    // An empty expectation means that the flag keeps what it had before. Each stored value is
    // tried with the flag off and on, since one start alone could not tell "set" from "kept".
    const std::pair<int, std::optional<bool>> cases[] = {{0, false}, {1, true}, {2, std::nullopt}};
    for (const auto& [stored, expected] : cases) {
        for (bool before : {false, true}) {
            // Stored before Create(), because the preference is read during start-up.
            PlayerPrefs::SetInt("RemoveAds", stored);
            Create("{}", [&](RemoteValues& r) { r.AdsPurchased = before; });
            EXPECT_EQ(remote->AdsPurchased, expected.value_or(before))
                << "RemoveAds " << stored << ", before " << before;
            Destroy(remote->GetGameObject());
            Frames(1);
        }
    }
}

TEST_F(Orchestrator, SpacingTimerAllowsTheFirstAtOnceThenWaitsScaledSecondsAndFreezesAtScaleZero) {
    Create(R"({"DelayAds_Work":{"DelayTimer":true,"AdsDelay_Timer":30},
               "Initial_GearUpTimerWork":{"InitialTimer":false}})");
    EXPECT_TRUE(remote->ShowAdNow) << "the first interstitial is not delayed";
    // Raised by hand to show that the reset takes it down again.
    remote->Direct_Interstitial_Call = true;
    remote->ResetDelayAdTimer(); // an interstitial was attempted
    EXPECT_FALSE(remote->ShowAdNow);
    EXPECT_FALSE(remote->Direct_Interstitial_Call);
    Seconds(10);
    Time::SetTimeScale(0); // the no-internet or rating panel
    Seconds(60);
    EXPECT_FALSE(remote->ShowAdNow) << "scaled time stood still";
    Time::SetTimeScale(0.5f);
    // At half speed 39.8 s count as 19.9, which with the first 10 makes 29.9 of the 30. The next
    // half second adds 0.25 and passes the limit. Had the 60 s at scale zero counted, the gate
    // would have opened long before.
    Seconds(39.8f);
    EXPECT_FALSE(remote->ShowAdNow);
    Seconds(0.5f);
    EXPECT_TRUE(remote->ShowAdNow);
    remote->ResetDelayAdTimer();
    Time::SetTimeScale(1);
    Seconds(29.9f);
    EXPECT_FALSE(remote->ShowAdNow) << "the count starts again from 0";
    Seconds(0.2f);
    EXPECT_TRUE(remote->ShowAdNow);
}

TEST_F(Orchestrator, EachSwitchIsCopiedFromItsOwnKey) {
    // A switch read from another key is a remote off switch that stops working.
    struct Case {
        const char* section;
        const char* key;
        // A pointer to the member, so that one loop can read whichever switch a case names.
        bool AdLayerState::*field;
    };
    const Case kCases[] = {
        {"Main_Control_Switch", "All_AppOpen_Status", &RemoteValues::All_AppOpen_Status},
        {"Main_Control_Switch", "All_Banner_Status", &RemoteValues::All_Banners_Status},
        {"Main_Control_Switch", "All_SquareBanner_Status", &RemoteValues::All_SquareBanners_Status},
        {"Main_Control_Switch", "All_Intersitial_Status", &RemoteValues::All_Intersitial_Status},
        {"Main_Control_Switch", "All_Rewarded_Status", &RemoteValues::All_Rewarded_Status},
        {"FailOver_Controls", "Show_Banner_FailOver_Ads", &RemoteValues::Show_Banner_FailOver_Ads},
        {"FailOver_Controls", "Show_Intersitial_FailOver_Ads",
         &RemoteValues::Show_Intersitial_FailOver_Ads},
        {"FailOver_Controls", "Show_Rewarded_FailOver_Ads",
         &RemoteValues::Show_Rewarded_FailOver_Ads},
    };
    // Eight starts, each with one switch off and the other seven on. A switch copied from the
    // wrong key is then true on its own turn and false on the other key's turn.
    for (const Case& off : kCases) {
        SCOPED_TRACE(off.key);
        std::string doc = "{";
        for (const char* section : {"Main_Control_Switch", "FailOver_Controls"}) {
            doc += std::string("\"") + section + "\":{";
            // Sections are compared as strings, because comparing the two `const char*` values
            // would compare addresses.
            for (const Case& c : kCases)
                if (std::string(c.section) == section)
                    doc +=
                        std::string("\"") + c.key + "\":" + (&c == &off ? "false" : "true") + ",";
            // The trailing comma becomes the section's closing brace and a new comma follows it;
            // after the last section that comma becomes the brace that closes the document.
            doc.back() = '}';
            doc += ",";
        }
        doc.back() = '}';
        Create(doc);
        for (const Case& c : kCases)
            EXPECT_EQ(remote->*c.field, &c != &off) << c.key;
        Destroy(remote->GetGameObject());
        Frames(1);
    }
}

TEST_F(Orchestrator, EachApplyLetsTheNextInterstitialThroughAndCountsTheLevelFromOne) {
    // Made before Create(), because the level is read when a document is applied and the first
    // apply happens during start-up.
    DataManager& data = GameObject::Create("DataManager").AddComponent<DataManager>();
    data.currentLevelNo = 6;
    Create(R"({"DelayAds_Work":{"DelayTimer":true,"AdsDelay_Timer":30},
               "Initial_GearUpTimerWork":{"InitialTimer":false}})");
    EXPECT_EQ(remote->User_Current_Level, 7) << "the level being played, counted from 1";
    remote->ResetDelayAdTimer(); // an interstitial was attempted
    // Only 5 of the 30 s have passed, so the timer alone can't have opened the gate by the time it
    // is checked.
    Seconds(5);
    data.currentLevelNo = 8;
    remote->GetConfigAgain();
    EXPECT_TRUE(remote->ShowAdNow) << "a new document lets the next interstitial through at once";
    EXPECT_EQ(remote->User_Current_Level, 9);
}

TEST_F(Orchestrator, QuietPeriodRunsOnceOnScaledTimeAndAReFetchDoesNotRestartIt) {
    Create(R"({"DelayAds_Work":{"DelayTimer":false},
               "Initial_GearUpTimerWork":{"InitialTimer":true,"InitialDelay_Timer":20}})");
    EXPECT_FALSE(remote->Initial_GearUp_Complete);
    Seconds(12);
    Time::SetTimeScale(0);
    Seconds(30);
    Time::SetTimeScale(1);
    remote->GetConfigAgain(); // sets the start flag and target again only
    // The count stands at 12 + 0 + 7.9 = 19.9 s, plus a few start-up frames at most, which is
    // short of 20; the next 0.2 s passes it. Had the second fetch restarted the count, it would be
    // at about 8 s here.
    Seconds(7.9f);
    EXPECT_FALSE(remote->Initial_GearUp_Complete);
    Seconds(0.2f);
    EXPECT_TRUE(remote->Initial_GearUp_Complete);
    // An explicit reset does start the period again, and the full 20 s are due once more.
    remote->ResetInitialAdAdTimer();
    EXPECT_FALSE(remote->Initial_GearUp_Complete);
    Seconds(20.1f);
    EXPECT_TRUE(remote->Initial_GearUp_Complete);
}

TEST_F(Orchestrator, WithTheFirebaseSpacingTheTimerStartsWhenTheLaterOfTheTwoArrives) {
    const char* doc = R"({"DelayAds_Work":{"DelayTimer":true,"AdsDelay_Timer":30},
        "Initial_GearUpTimerWork":{"InitialTimer":false},
        "Other_Varibles":{"FireBase_AB_Test":true}})";
    // Firebase answers after the document: its value is the spacing.
    Create(doc);
    remote->ResetDelayAdTimer();
    Seconds(5);
    EXPECT_FALSE(remote->ShowAdNow) << "no timer runs before the Firebase value";
    // The late value starts the spacing and lets the next interstitial through at once. After the
    // reset 12.1 s are enough, which shows that 12 is in force and not the document's 30.
    remote->FirebaseAdTimerResolved(12.0f);
    EXPECT_TRUE(remote->ShowAdNow);
    remote->ResetDelayAdTimer();
    Seconds(12.1f);
    EXPECT_TRUE(remote->ShowAdNow);
    Destroy(remote->GetGameObject());
    Frames(1);

    // Firebase answers before the document is applied.
    service->manual = true;
    Create(doc);
    remote->FirebaseAdTimerResolved(8.0f);
    service->CompleteFetch();
    remote->ResetDelayAdTimer();
    // Just over the 8 s from Firebase and far below the 30 s of the document, which is applied
    // later but must not win.
    Seconds(8.1f);
    EXPECT_TRUE(remote->ShowAdNow);
    Destroy(remote->GetGameObject());
    Frames(1);
    service->manual = false;

    // A value no timer can count is no wait, never a spacing that cannot end.
    Create(doc);
    // A comparison with NaN is false, so a timer that waited to reach it would never end. One
    // frame after the reset the gate must be open.
    remote->FirebaseAdTimerResolved(std::numeric_limits<float>::quiet_NaN());
    remote->ResetDelayAdTimer();
    Frames(1);
    EXPECT_TRUE(remote->ShowAdNow);
    Destroy(remote->GetGameObject());
    Frames(1);

    // Firebase fails, or never answers: the document's own spacing.
    for (bool fails : {true, false}) {
        Create(doc, [](RemoteValues& r) { r.FirebaseAdTimerWait = 4; });
        if (fails) remote->FirebaseAdTimerResolved(std::nullopt);
        // Runs past the 4 s wait in both cases, so the reset below starts a count on the
        // document's spacing: closed at 29.8 s, open at 30.1 s.
        Seconds(4.1f); // the wait is in real seconds
        remote->ResetDelayAdTimer();
        Seconds(29.8f);
        EXPECT_FALSE(remote->ShowAdNow) << (fails ? "failed" : "silent");
        Seconds(0.3f);
        EXPECT_TRUE(remote->ShowAdNow) << (fails ? "failed" : "silent");
        Destroy(remote->GetGameObject());
        Frames(1);
    }
}

TEST_F(Orchestrator, AStartUpThatFailsStillAppliesTheBuiltInDocumentAndStaysForTheRun) {
    struct Failure {
        const char* step;
        // Names which error text of the fake to fill in, so each round fails at one step and the
        // steps before it succeed.
        std::string test::FakeRemoteConfig::*error;
    };
    const Failure failures[] = {{"service layer", &test::FakeRemoteConfig::initError},
                                {"sign-in", &test::FakeRemoteConfig::signInError},
                                {"fetch", &test::FakeRemoteConfig::fetchError}};
    // An empty scene, registered only so that there is somewhere to go when the test leaves the
    // current one.
    SceneManager::Register("Elsewhere", [](Scene&) {});
    for (const Failure& f : failures) {
        auto failing = std::make_shared<test::FakeRemoteConfig>();
        (*failing).*f.error = "offline";
        // Covers the fixture's service for this round only. It is made inside the loop so that the
        // next round starts with a fresh fake.
        ScopedService<RemoteConfigService> use(failing);
        auto admobSdk = std::make_shared<CountingAdMob>();
        ScopedService<AdMobSdk> network(admobSdk);
        LogLines log("ads");
        Create(R"({"Main_Control_Switch":{"All_Banner_Status":false}})",
               [](RemoteValues& r) { r.ShowDebugLogs = true; });
        // Exactly one line is expected, and it must name the step that failed. The assertion also
        // guards the access to the first line below.
        ASSERT_EQ(log.lines.size(), 1u) << f.step;
        EXPECT_NE(log.lines[0].find(f.step), std::string::npos) << log.lines[0];
        EXPECT_TRUE(remote->All_Banners_Status) << "the fetched document never came";
        EXPECT_TRUE(remote->ShowAdNow);
        EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 200) << "the built-in document reached the gate";
        EXPECT_TRUE(Log::Enabled()) << "the log switch follows ShowDebugLogs";
        EXPECT_EQ(admobSdk->starts, 1) << "the networks start on the built-in document";
        // The scene change comes after the failed start-up, to show that the object was still
        // moved to where it outlives its scene.
        SceneManager::LoadScene("Elsewhere");
        Frames(2);
        ASSERT_TRUE(RemoteValues::Instance) << f.step;
        Destroy(remote->GetGameObject());
        Frames(1);
    }
    // With no service at all, the same.
    installed.reset();
    Create();
    EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 200);
    EXPECT_FALSE(Log::Enabled()) << "ShowDebugLogs is off";
}

TEST_F(Orchestrator, RateUsIsDueAtTheLevelAndItsMultiplesAndAtLevelZero) {
    GameObject& holder = GameObject::Create("RateUsController");
    // The panel is a child of the controller's object and starts hidden, so an active panel after
    // RateUs() means that the prompt was due.
    GameObject& panel = GameObject::Create("RatePanel", holder.GetTransform());
    panel.SetActive(false);
    holder.AddComponent<RateUsController>();
    struct RateCase {
        bool show;
        int after;
        int level;
        bool due;
    };
    // Due when the level divides by `after` with no remainder: 15 and 5 give 0, 7 and 5 give 2, -5
    // and 5 give 0. With `after` at 0 only level 0 is due, since the division itself is undefined.
    // INT_MIN by -1 overflows an int, so it needs its own answer and counts as a multiple; -1 by
    // INT_MIN leaves -1 and isn't due.
    const RateCase cases[] = {
        {true, 5, 5, true},         {true, 5, 10, true},  {true, 5, 15, true},
        {true, 5, 0, true},         {true, 5, 3, false},  {true, 5, 7, false},
        {true, 5, -5, true},        {false, 5, 5, false}, {false, 5, 0, false},
        {true, 0, 0, true},         {true, 0, 5, false},  {true, -1, INT_MIN, true},
        {true, INT_MIN, -1, false}, {true, 1, 1, true},
    };
    Create();
    for (const RateCase& c : cases) {
        // An earlier case may have opened the panel and changed the time scale, so both are put
        // back before the next one.
        panel.SetActive(false);
        Time::SetTimeScale(1);
        remote->LoadRemoteValues.RateUs_Panel.ShowPanel = c.show;
        remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel = c.after;
        remote->RateUs(c.level);
        EXPECT_EQ(panel.ActiveSelf(), c.due)
            << "show " << c.show << " after " << c.after << " level " << c.level;
    }
    Destroy(holder);
    Frames(1);
    remote->LoadRemoteValues.RateUs_Panel = {true, 5};
    remote->RateUs(5); // no controller: nothing
}

TEST_F(Orchestrator, DebugLogWritesOnlyWhileDebugLogsAreOn) {
    Create();
    // Listening starts after Create(), so start-up lines don't count. Comparing the whole list
    // also proves that "quiet" was not written.
    LogLines log("ads");
    remote->ShowDebugLogs = false;
    remote->DebugLog("quiet");
    remote->ShowDebugLogs = true;
    remote->DebugLog("heard");
    EXPECT_EQ(log.lines, std::vector<std::string>{"heard"});
}

TEST_F(Orchestrator, MissingGatesAndControllersAreSilentRefusals) {
    // The document carries a MAX id on purpose: applying it has something to assign and no
    // controller to give it to.
    service->SetDocument(R"({"AdIds":{"MaxIds":{"MaxBannerId":"x"}}})");
    GameObject& go = GameObject::Create("Bare");
    RemoteValues& bare = go.AddComponent<RemoteValues>();
    Frames(4);
    // These calls have no result to check; the test passes them by returning normally with no RAM
    // gate, network controllers or rate-us panel around.
    bare.GetServerPlacementInfoResponse();
    bare.AssignAdIds();
    bare.RateUs(0);
    EXPECT_TRUE(bare.ShowAdNow);
}

TEST(AdvertisingIdTest, TheDesktopHostAnswersOneIdPerInstallAndAnyFailureIsNull) {
    Engine engine;
    test::TempDir data;
    EXPECT_EQ(RemoteValues::GetAdvertisingID(), std::nullopt) << "no Android host";
    Services().Set<AndroidHost>(std::make_shared<DesktopAndroidHost>(data.Path()));
    const std::optional<std::string> id = RemoteValues::GetAdvertisingID();
    ASSERT_TRUE(id);
    // The usual text form of a UUID: 36 characters, with the first dash after eight hex digits.
    EXPECT_EQ(id->size(), 36u);
    EXPECT_EQ(id->at(8), '-');
    EXPECT_FALSE(RemoteValues::GetAndroidContext().IsNull());
    // A new host object over the same directory, so an equal id can only have come from what was
    // stored there and not from the first host's memory.
    Services().Set<AndroidHost>(std::make_shared<DesktopAndroidHost>(data.Path()));
    EXPECT_EQ(RemoteValues::GetAdvertisingID(), id) << "kept in the data directory";
    test::TempDir other;
    Services().Set<AndroidHost>(std::make_shared<DesktopAndroidHost>(other.Path()));
    EXPECT_NE(RemoteValues::GetAdvertisingID(), id) << "another install, another id";

    /// A host without the outside library or without an activity.
    struct Bare final : AndroidHost {
        // Off, the first lookup comes back empty. On, there is an activity but the calls made with
        // it give empty values, so the request fails at a later step. Both have to end in no id
        // and not in an error.
        bool activity = false;
        JavaValue GetStatic(std::string_view, std::string_view) override {
            if (!activity) return {};
            return AndroidJavaObject(std::make_shared<JavaObjectHandle>("android.app.Activity"));
        }
        JavaValue CallStatic(std::string_view, std::string_view,
                             std::span<const JavaValue>) override {
            return {};
        }
        JavaValue Call(JavaObjectHandle&, std::string_view, std::span<const JavaValue>) override {
            return {};
        }
    };
    auto bare = std::make_shared<Bare>();
    Services().Set<AndroidHost>(bare);
    EXPECT_EQ(RemoteValues::GetAdvertisingID(), std::nullopt);
    bare->activity = true;
    EXPECT_EQ(RemoteValues::GetAdvertisingID(), std::nullopt);
    // Services are reached through a global accessor, so the host is taken out here and not left
    // for whatever runs next.
    Services().Set<AndroidHost>(nullptr);
}

} // namespace
} // namespace ka
