/*
 * Runs the consent code against fakes and checks what gets stored, reported and held back. The
 * base fixture installs recorders for MAX, Adjust and Firebase and collects log lines; the derived
 * one adds a simulated consent platform whose completions wait until the test releases them. A
 * typical flow test calls Start, then Settle to bring the form up, answers the open dialog, and
 * settles again before reading the recorders. The answer store is shared by the platform and the
 * MAX fake and outlives each Start, so looping tests clear or refill it. Later tests put AdMob,
 * analytics and banner requests behind the same flow.
 */
#include "ads/networks/adjust_handler.h"
#include "ads/networks/consent_manager.h"
#include "ads/networks/gdpr_work.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "analytics/firebase_handler.h"
#include "platform/adjust.h"
#include "platform/firebase.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "player/splash.h"
#include "services/ads/admob_sim.h"
#include "services/consent/simulated_consent.h"
#include "support/analytics_errors.h"
#include "support/fake_max_sdk.h"
#include "support/fresh_prefs.h"
#include "support/recording_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

using test::AdjustRecorder;
using test::FirebaseRecorder;

// Gives the value of the first matching google_dma option. The "(none)" fallback equals neither
// "0" nor "1", so an option that was not sent fails a comparison instead of reading as a refusal.
std::string Option(const AdjustThirdPartySharing& s, const std::string& key) {
    for (const AdjustGranularOption& o : s.granularOptions)
        if (o.partnerName == "google_dma" && o.key == key) return o.value;
    return "(none)";
}

// Uses at(), which throws when the entry is absent, so a report that leaves personalisation out
// cannot pass as denied.
FirebaseConsentStatus Personalisation(const FirebaseConsentMap& m) {
    return m.at(FirebaseConsentType::AdPersonalization);
}

// Member order matters here: members are destroyed in reverse, so the scoped services go before
// the fakes they were given, and the engine, declared first, goes last.
class ConsentTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<test::FakeMaxSdk> max = std::make_shared<test::FakeMaxSdk>();
    std::shared_ptr<AdjustRecorder> adjust = std::make_shared<AdjustRecorder>();
    std::shared_ptr<FirebaseRecorder> firebase = std::make_shared<FirebaseRecorder>();
    ScopedService<MaxSdk> maxService{max};
    ScopedService<AdjustSdk> adjustService{adjust};
    ScopedService<FirebaseSdk> firebaseService{firebase};
    std::vector<std::string> lines;
    int listener = 0;

    // The listener is added last, so lines holds what is logged after the set-up. Its lambda
    // captures this, which ties it to the fixture's lifetime.
    void SetUp() override {
        InstallThreadDispatcher();
        ThreadDispatcher::Initialize();
        GameObject& orchestrator = GameObject::Create("RemoteValues");
        orchestrator.AddComponent<RemoteValues>().ShowDebugLogs = true;
        listener = Log::AddListener(
            [this](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    }
    // Must run before lines is destroyed, since the listener appends to it.
    void TearDown() override { Log::RemoveListener(listener); }
    // Matches a whole log line, not a part of one.
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Steps simulated time: Frames(6) advances the engine by a tenth of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
};

TEST_F(ConsentTest, GatherConsentStoresRegionAndPersonalisation) {
    using P = MaxPurposeConsent;
    struct Case {
        const char* name;
        MaxConsentFlowUserGeography geography;
        std::map<int, P> purposes;
        const char* acquired; // nullptr: no purpose is asked
        int eur, personalised;
        const char* line;
    };
    // Seven purposes, in the order the digits of the logged string follow. Purpose 7 is the fifth
    // of them, so denying it gives "1111011"; purpose 10 is the last, so leaving it unknown gives
    // "1111110".
    const std::map<int, P> allGranted{{1, P::Granted}, {2, P::Granted}, {3, P::Granted},
                                      {4, P::Granted}, {7, P::Granted}, {9, P::Granted},
                                      {10, P::Granted}};
    std::map<int, P> tenUnknown = allGranted;
    tenUnknown[10] = P::Unknown;
    std::map<int, P> sevenDenied = allGranted;
    sevenDenied[7] = P::Denied;
    const Case cases[] = {
        {"unknown geography", MaxConsentFlowUserGeography::Unknown, allGranted, nullptr, 0, 0,
         "isPersonalized = False, isEurArea = False"},
        {"other geography", MaxConsentFlowUserGeography::Other, allGranted, nullptr, 0, 0,
         "isPersonalized = False, isEurArea = False"},
        {"purpose 10 unknown", MaxConsentFlowUserGeography::Gdpr, tenUnknown, "1111110", 1, 0,
         "isPersonalized = False, isEurArea = True"},
        {"purpose 7 denied", MaxConsentFlowUserGeography::Gdpr, sevenDenied, "1111011", 1, 0,
         "isPersonalized = False, isEurArea = True"},
        {"all granted", MaxConsentFlowUserGeography::Gdpr, allGranted, "1111111", 1, 1,
         "isPersonalized = True, isEurArea = True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case could pass on the line the first one logged, as both expect
        // the same text.
        lines.clear();
        max->purposesAsked.clear();
        // Starts from a stored grant, so the four cases that expect 0 show that GatherConsent
        // overwrites an older value and does not just leave it alone.
        PlayerPrefs::SetInt("Consent_isPersonalized", 1);
        max->configuration.consentFlowUserGeography = c.geography;
        max->purposes = c.purposes;
        ConsentManager::GatherConsent();
        EXPECT_EQ(PlayerPrefs::GetInt("Consent_isEurArea", -1), c.eur);
        EXPECT_EQ(PlayerPrefs::GetInt("Consent_isPersonalized", -1), c.personalised);
        EXPECT_TRUE(Logged(c.line));
        if (c.acquired) {
            EXPECT_EQ(max->purposesAsked, (std::vector<int>{1, 2, 3, 4, 7, 9, 10}));
            EXPECT_TRUE(Logged(std::string("Consent AquiredPurpose : ") + c.acquired));
        } else {
            // Every purpose is granted in these cases too, so the stored 0 comes from the
            // geography and not from a refusal.
            EXPECT_TRUE(max->purposesAsked.empty());
        }
    }
}

// The platform is built in Start and not as a plain member, because each test, or each round of a
// loop, may need other settings and a fresh count of forms shown.
class GdprFlowTest : public ConsentTest {
protected:
    std::shared_ptr<ConsentStore> store = std::make_shared<ConsentStore>();
    std::shared_ptr<SimulatedConsentPlatform> ump;
    std::optional<ScopedService<UserMessagingPlatform>> umpService;
    // Not owned: it points at a component of a game object, and is stale after that object is
    // destroyed until Start sets it again.
    GDPRWork* work = nullptr;

    // Forces manual mode whatever settings are passed, so nothing completes until RunPending is
    // called. Tests that call it in a loop first destroy the previous GDPRWork object and step a
    // frame.
    void Start(ConsentSimSettings s = {}) {
        s.manual = true;
        ump = std::make_shared<SimulatedConsentPlatform>(s, store);
        umpService.emplace(ump);
        max->store = store;
        GameObject& handlers = GameObject::Create("Handlers");
        handlers.AddComponent<FirebaseHandler>();
        handlers.AddComponent<AdjustHandler>();
        work = &GameObject::Create("GDPRWork").AddComponent<GDPRWork>();
        Frames(1);
    }
    /// Lets the platform complete, then the dispatcher carry it over.
    void Settle() {
        // Six rounds, because one completion can set off another platform call, such as loading a
        // form after the update, which then needs its own completion and frame.
        for (int i = 0; i < 6; ++i) {
            ump->RunPending();
            Frames(1);
        }
    }
};

TEST_F(GdprFlowTest, EachCompletionReportsThePlayersOwnAnswer) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        // Forgets the answer of the round before; with it still stored no form would open.
        store->Clear();
        Start();
        Settle();
        ASSERT_NE(ump->OpenDialog(), nullptr);
        EXPECT_FALSE(GDPRWork::ConsentSettled());
        bool ran = false;
        // Registered while the form is open, so the callback must be kept for later and not run on
        // the spot.
        GDPRWork::WhenConsentSettled([&] { ran = true; });
        EXPECT_FALSE(ran) << "adverts or analytics would start before the answer";
        // The recorder is not cleared between rounds, so the check is relative: 0 reports before
        // the first answer, 1 before the second.
        const std::size_t before = adjust->sharing.size();
        ump->AnswerOpenDialog(accept);
        Settle();
        ASSERT_EQ(adjust->sharing.size(), before + 1);
        const AdjustThirdPartySharing& told = adjust->sharing.back();
        // The report carries the granular options and leaves the overall sharing switch unset.
        EXPECT_FALSE(told.isEnabled.has_value());
        EXPECT_EQ(Option(told, "eea"), "1");
        EXPECT_EQ(Option(told, "ad_personalization"), accept ? "1" : "0");
        EXPECT_EQ(Option(told, "ad_user_data"), accept ? "1" : "0");
        ASSERT_FALSE(firebase->consent.empty());
        EXPECT_EQ(Personalisation(firebase->consent.back()),
                  accept ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied);
        // The field holds a character, '1' or '0', not a number.
        EXPECT_EQ(work->ispersonlizd, accept ? '1' : '0');
        // Answered either way: obtained, no second form, and what waited runs.
        EXPECT_EQ(ump->FormsShown(), 1);
        EXPECT_TRUE(GDPRWork::ConsentSettled());
        EXPECT_TRUE(ran);
        Destroy(work->GetGameObject());
        Frames(1);
    }
}

TEST_F(GdprFlowTest, TheFormComesBackWhileConsentStaysRequired) {
    // A platform that still says required after each answer (a partial
    // answer, say): the form is shown again and each completion is told.
    Start();
    Settle();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(ump->OpenDialog(), nullptr);
        // Accepts, declines, then accepts, so a report that repeated the previous answer would be
        // caught.
        ump->AnswerOpenDialog(round != 2);
        // A single round instead of Settle: the store has to be cleared after the answer has been
        // told but before the reloaded form completes, and six rounds would run past that point.
        ump->RunPending();
        Frames(1);      // the answer is read and told; the form loads again
        store->Clear(); // meanwhile the platform asks for consent again
        ump->Update({}, nullptr);
        Settle();
        EXPECT_EQ(static_cast<int>(adjust->sharing.size()), round);
        EXPECT_EQ(Option(adjust->sharing.back(), "ad_personalization"), round != 2 ? "1" : "0");
        EXPECT_EQ(static_cast<int>(firebase->consent.size()), round);
    }
    // One form at the start and one after each of the three answers; the fourth is left open.
    EXPECT_EQ(ump->FormsShown(), 4);
}

// Where consent is not required the flow settles with nothing to report. Where it is required but
// the form is missing or a step fails, it stays unsettled, so work queued on it keeps waiting.
TEST_F(GdprFlowTest, StopsQuietlyWhenNothingIsToBeAsked) {
    struct Case {
        const char* key;
        const char* value;
        bool settles;
    };
    const Case cases[] = {
        {"geography", "other", true},       // not required: settles at once
        {"form_available", "false", false}, // required, but no form
        {"update_error", "3", false},       {"load_error", "3", false}, {"show_error", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConsentSimSettings s;
        // Apply reports whether it took the setting, so a mistyped key stops the test instead of
        // running it with defaults.
        ASSERT_TRUE(s.Apply(c.key, c.value));
        store->Clear();
        Start(s);
        Settle();
        EXPECT_EQ(ump->OpenDialog(), nullptr);
        EXPECT_TRUE(adjust->sharing.empty());
        EXPECT_TRUE(firebase->consent.empty());
        EXPECT_EQ(GDPRWork::ConsentSettled(), c.settles);
        Destroy(work->GetGameObject());
        Frames(1);
    }
}

TEST_F(GdprFlowTest, AnAnswerStoredEarlierSettlesWithoutAFormAndIsToldAgain) {
    // The run that stored it may have ended before its report got out.
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "declined");
        // Cleared each round so that the counts below can be exactly 1.
        adjust->sharing.clear();
        firebase->consent.clear();
        // Consented purposes go in the first list and refused ones in the second; each of the
        // eleven is in exactly one.
        store->RecordAnswer(accepted ? all : std::vector<int>{},
                            accepted ? std::vector<int>{} : all);
        Start();
        Settle();
        EXPECT_EQ(ump->FormsShown(), 0);
        EXPECT_TRUE(GDPRWork::ConsentSettled());
        ASSERT_EQ(adjust->sharing.size(), 1u);
        EXPECT_EQ(Option(adjust->sharing.back(), "ad_personalization"), accepted ? "1" : "0");
        ASSERT_EQ(firebase->consent.size(), 1u);
        EXPECT_EQ(Personalisation(firebase->consent.back()),
                  accepted ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied);
        Destroy(work->GetGameObject());
        Frames(1);
    }
}

TEST_F(GdprFlowTest, AChildIsTaggedUnderAgeAndGetsNoPersonalisedAdverts) {
    // Set before Start, so the age is already known when the consent request is built.
    PlayerPrefs::SetInt("Consent_isUnderAge", 1);
    Start();
    Settle();
    EXPECT_TRUE(ump->LastRequest().tagForUnderAgeOfConsent);
    EXPECT_EQ(ump->LastRequest().debugSettings.testDeviceHashedIds,
              (std::vector<std::string>{work->TestDeviceHashedId}));
    ump->AnswerOpenDialog(true);
    Settle();
    ASSERT_FALSE(adjust->sharing.empty());
    // The form was accepted, yet personalisation is refused: the age overrides that one option,
    // while ad_user_data still follows the answer.
    EXPECT_EQ(Option(adjust->sharing.back(), "ad_personalization"), "0");
    EXPECT_EQ(Option(adjust->sharing.back(), "ad_user_data"), "1");
    EXPECT_EQ(Personalisation(firebase->consent.back()), FirebaseConsentStatus::Denied);
}

TEST_F(GdprFlowTest, AFirstRunWaitsForTheAgeOnlyWhereConsentIsRequired) {
    for (const char* geography : {"other", "eea"}) {
        SCOPED_TRACE(geography);
        store->Clear();
        // With both keys gone each round counts as a first run whose age is unknown.
        PlayerPrefs::DeleteKey("VeryFirstTime");
        PlayerPrefs::DeleteKey("Consent_isUnderAge");
        Splash& splash = GameObject::Create("Splash").AddComponent<Splash>();
        ConsentSimSettings s;
        s.geography = geography;
        Start(s);
        Settle();
        const bool outside = std::string(geography) == "other";
        // Outside the region the flow settles without the age; in "eea" it is still waiting, and
        // no form is open yet.
        EXPECT_EQ(GDPRWork::ConsentSettled(), outside);
        EXPECT_EQ(ump->OpenDialog(), nullptr) << "asked before the age was known";
        splash.AgeComfirmPress(); // the slider's first group, "<13"
        Settle();
        if (!outside) {
            ASSERT_NE(ump->OpenDialog(), nullptr);
            EXPECT_TRUE(ump->LastRequest().tagForUnderAgeOfConsent);
            ump->AnswerOpenDialog(true);
            Settle();
        }
        EXPECT_TRUE(GDPRWork::ConsentSettled());
        // The age is stored in both regions, including where no form was needed.
        EXPECT_EQ(PlayerPrefs::GetInt("Consent_isUnderAge"), 1);
        Destroy(work->GetGameObject());
        Destroy(splash.GetGameObject());
        Frames(1);
    }
}

TEST_F(GdprFlowTest, NoAdMobRequestAndNoAnalyticsBeforeThePlayerHasAnswered) {
    AdSimSettings adSim;
    // Manual mode keeps the SDK's callbacks pending, so a pending "initialize" is the sign that
    // the SDK was started.
    adSim.Network("admob").manual = true;
    auto admobSim = std::make_shared<AdMobSim>(adSim.Network("admob"));
    ScopedService<AdMobSdk> admobService(admobSim);
    auto gameAnalytics = std::make_shared<test::AnalyticsErrors>();
    ScopedService<GameAnalyticsSdk> gaService(gameAnalytics);
    Start();
    GameObject& ads = GameObject::Create("Ads");
    ads.AddComponent<RemoteValues>();
    GoogleAdMobController& admob = ads.AddComponent<GoogleAdMobController>();
    FirebaseHandler* handler = FirebaseHandler::Instance.Get();
    Settle();
    ASSERT_NE(ump->OpenDialog(), nullptr);
    // All three calls arrive while the form is open; none may reach the SDK.
    admob.InitializeAdmob();
    admob.RequestBannerAd(admob::AdSize::Banner(), admob::AdPosition::Bottom);
    admob.RequestAndLoadRewardedAd();
    Frames(2);
    EXPECT_FALSE(admobSim->Callbacks().Find("initialize")) << "the SDK started before consent";
    EXPECT_TRUE(admobSim->Requests().empty());
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->Initialized()) << "Firebase collects before consent";
    EXPECT_EQ(gameAnalytics->initialized, 0) << "GameAnalytics collects before consent";

    // Declining is enough to release everything: what the SDKs wait for is an answer, not a grant.
    ump->AnswerOpenDialog(false);
    Settle();
    ASSERT_TRUE(GDPRWork::ConsentSettled());
    EXPECT_TRUE(admobSim->Callbacks().Find("initialize"));
    EXPECT_TRUE(handler->Initialized());
    EXPECT_GE(gameAnalytics->initialized, 1);
    EXPECT_GE(gameAnalytics->maxSubscriptions, 1);
}

TEST_F(GdprFlowTest, ABannerAskedForBeforeTheAnswerIsSaidSoAndAskedForAgainAfterIt) {
    AdSimSettings adSim;
    adSim.Network("admob").manual = true;
    auto admobSim = std::make_shared<AdMobSim>(adSim.Network("admob"));
    ScopedService<AdMobSdk> admobService(admobSim);
    std::vector<AdDecision> decisions;
    // Removed on every way out: the orchestrator records what is still open
    // when it goes.
    struct Listening {
        // Declared after decisions, so it is destroyed first and the sink cannot write to a vector
        // that is gone.
        int id;
        ~Listening() { AdWatch::Ensure().RemoveDecisionSink(id); }
    } listening{
        AdWatch::Ensure().AddDecisionSink([&](const AdDecision& d) { decisions.push_back(d); })};
    Start();
    GameObject& ads = GameObject::Create("Ads");
    ads.AddComponent<DeviceRamCheck>();
    RemoteValues& remote = ads.AddComponent<RemoteValues>();
    remote.AdmobManager = &ads.AddComponent<GoogleAdMobController>();
    Settle();
    ASSERT_NE(ump->OpenDialog(), nullptr);
    // With every format switched on, the pending consent is what refuses the calls below, not a
    // remote setting.
    remote.All_Banners_Status = remote.All_SquareBanners_Status = remote.All_Intersitial_Status =
        true;

    remote.Call_Banner_Ad("Admob", "Banner", "BottomCenter", "GamePlay_Banner");
    // A square banner whose screen is gone before the answer is not brought back.
    remote.Call_Square_Banner_Ad("Admob", "Center", "GameOver_SquareBanner");
    remote.Hide_All_SquareBanner_Ad();
    // Refused like the banners, but not asked for again later: the single request after the answer
    // is the banner's.
    remote.Call_Interstitial_Ad(true, "Admob", "GameOverScreen_Interstitial", false, 0);
    ASSERT_EQ(decisions.size(), 3u);
    for (const AdDecision& d : decisions) {
        SCOPED_TRACE(d.placement);
        EXPECT_EQ(d.gate, AdGate::ConsentPending);
        EXPECT_EQ(d.Outcome(), "refused");
    }
    EXPECT_TRUE(admobSim->Requests().empty());

    ump->AnswerOpenDialog(false);
    Settle();
    ASSERT_TRUE(GDPRWork::ConsentSettled());
    ASSERT_EQ(admobSim->Requests().size(), 1u) << "only the banner is asked for again";
    EXPECT_EQ(admobSim->Requests().front().adUnitId, remote.AdmobManager->Admob_Banner_Id);
    // The repeated banner request is still open at this point. Its decision, the fourth, appears
    // once ReleaseAll lets the network's callbacks through.
    EXPECT_EQ(decisions.size(), 3u) << "recorded once the network has answered";
    admobSim->Callbacks().ReleaseAll();
    Settle();
    ASSERT_EQ(decisions.size(), 4u);
    EXPECT_EQ(decisions.back().placement, "GamePlay_Banner");
    EXPECT_TRUE(decisions.back().Shown());
}

TEST(AdjustHandlerTest, UpdateOptionSendsTheThreeGoogleOptions) {
    Engine engine;
    auto adjust = std::make_shared<AdjustRecorder>();
    ScopedService<AdjustSdk> service(adjust);
    AdjustHandler& first = GameObject::Create("A").AddComponent<AdjustHandler>();
    AdjustHandler& newest = GameObject::Create("B").AddComponent<AdjustHandler>();
    // The component created last takes over as the instance.
    EXPECT_EQ(AdjustHandler::Instance.Get(), &newest);
    (void)first;
    // The first argument is passed on as text. The other two are characters: '1' becomes 1, while
    // 'x' becomes 0, so an unexpected character counts as a refusal.
    newest.AdjustUpdateOption("1", '1', 'x');
    ASSERT_EQ(adjust->sharing.size(), 1u);
    EXPECT_EQ(Option(adjust->sharing[0], "eea"), "1");
    EXPECT_EQ(Option(adjust->sharing[0], "ad_personalization"), "1");
    EXPECT_EQ(Option(adjust->sharing[0], "ad_user_data"), "0");
    EXPECT_EQ(newest.AdsPersonalized, 1);
    EXPECT_EQ(newest.AdUserData, 0);
}

} // namespace
} // namespace ka
