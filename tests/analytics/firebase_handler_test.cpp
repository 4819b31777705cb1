/*
 * Drives FirebaseHandler through a journaled client whose asynchronous steps wait until a test
 * lets them complete. The handler checks dependencies, takes the default instance, turns
 * collection on, sets defaults and fetches; only a successful fetch is activated and read into the
 * static variationB and adTimer. Settings choose how the check and the fetch turn out, and the
 * served map gives the values. The tests compare the journal's order of operations, the static
 * values and their effect on the ad spacing of RemoteValues.
 */
#include "analytics/firebase_handler.h"

#include "ads/orchestration/remote_values.h"
#include "support/analytics_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ka {
namespace {

// Builds on the manual settings, so completions wait for Settle or RunPending. The status defaults
// to Available because most tests vary only the fetch.
FirebaseSettings Settings(FirebaseFetchOutcome fetch,
                          FirebaseDependencyStatus status = FirebaseDependencyStatus::Available) {
    FirebaseSettings s = test::AnalyticsJournal::Manual();
    s.fetchOutcome = fetch;
    s.dependencyStatus = status;
    return s;
}

/// What the server holds.
std::map<std::string, FirebaseRemoteConfigValue> Served() {
    return {{"variationB", true}, {"adTimer", 12.5}};
}

// Joins operation and name, as in "remote_config_get_double adTimer", and leaves the rest of the
// row out, so the lists built from it check order and not payloads.
std::vector<std::string> Operations(const std::vector<JournalEntry>& rows) {
    std::vector<std::string> out;
    for (const JournalEntry& e : rows)
        out.push_back(e.operation + (e.name.empty() ? "" : " " + e.name));
    return out;
}

// Takes a handler through its whole start before the test body looks at it. The engine and the
// journal are members declared first because the constructor body needs both to create the
// handler; the pointer does not own it.
struct Started {
    explicit Started(FirebaseSettings settings) : services(std::move(settings), Served()) {
        handler = &GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
        services.Settle();
    }
    Engine engine;
    test::AnalyticsJournal services;
    FirebaseHandler* handler = nullptr;
};

// The first five operations are the same for every outcome. After a pending or failed fetch there
// is no activation and no read, yet the handler counts as initialized, since that follows the
// dependency check and not the fetch.
TEST(FirebaseHandlerTest, TheRemoteConfigSequenceActivatesOnlyAfterASuccessfulFetch) {
    const std::vector<std::string> kStart = {
        "check_dependencies Available", "default_instance [DEFAULT]",
        "set_analytics_collection_enabled", "remote_config_set_defaults", "remote_config_fetch"};
    struct Case {
        FirebaseFetchOutcome fetch;
        std::vector<std::string> rest;
        bool variationB;
        float adTimer;
    };
    const Case kCases[] = {
        {FirebaseFetchOutcome::Success,
         {"remote_config_fetch_completed Success", "remote_config_activate",
          "remote_config_get_boolean variationB", "remote_config_get_double adTimer"},
         true,
         12.5f},
        {FirebaseFetchOutcome::Pending, {"remote_config_fetch_completed Pending"}, false, 0},
        {FirebaseFetchOutcome::Failure, {"remote_config_fetch_completed Failure"}, false, 0},
    };
    for (const Case& c : kCases) {
        // The values are static and the Success case runs first, so the false and 0 expected of
        // the later cases also show that nothing carries over from an earlier run.
        Started run(Settings(c.fetch));
        std::vector<std::string> expected = kStart;
        expected.insert(expected.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(Operations(run.services.Take("firebase")), expected);
        EXPECT_TRUE(run.handler->Initialized());
        EXPECT_EQ(FirebaseHandler::variationB, c.variationB);
        EXPECT_EQ(FirebaseHandler::adTimer, c.adTimer);
    }
}

TEST(FirebaseHandlerTest, TheFetchedValuesGoToTheOrchestratorsDebugLog) {
    Engine engine;
    test::AnalyticsJournal services(Settings(FirebaseFetchOutcome::Success), Served());
    RemoteValues& remote = GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
    remote.ShowDebugLogs = true;
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view domain, std::string_view m) {
        // rfind with position 0 matches only at the start of the message, so this keeps lines that
        // begin with "RemoteFireBase".
        if (domain == "ads" && m.rfind("RemoteFireBase", 0) == 0) lines.emplace_back(m);
    });
    GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
    remote.ShowDebugLogs = true; // the orchestrator's start may have set it from its settings
    services.Settle();
    // The listener refers to the local vector, so it must be gone before that vector is.
    Log::RemoveListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"RemoteFireBase variationB BoolTrue",
                                               "RemoteFireBase Timer Float12.5"}));
}

// The map is empty but present, so the fetch succeeds and the keys are simply missing. Passing
// std::nullopt instead, as a later test does, keeps the fetch waiting.
TEST(FirebaseHandlerTest, AKeyTheServerDoesNotHoldReadsFalseAndZero) {
    Engine engine;
    test::AnalyticsJournal services(Settings(FirebaseFetchOutcome::Success),
                                    FirebaseRemoteValues{});
    GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
    services.Settle();
    EXPECT_FALSE(FirebaseHandler::variationB);
    EXPECT_EQ(FirebaseHandler::adTimer, 0.0f);
}

// A missing adTimer and a fetched 0 both read as 0, but they must act differently: the first
// leaves the document's 30 seconds in force, the second removes the spacing.
TEST(FirebaseHandlerTest, AProjectWithoutAdTimerKeepsTheDocumentsSpacingAndAFetchedZeroStaysZero) {
    struct Case {
        const char* name;
        FirebaseRemoteValues served;
        float spacing; // seconds of scaled time between interstitials
    };
    const Case kCases[] = {
        {"absent", {{"variationB", true}}, 30},
        {"zero", {{"adTimer", 0.0}}, 0},
        {"set", {{"adTimer", 12.5}}, 12.5f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        test::AnalyticsJournal services(Settings(FirebaseFetchOutcome::Success), c.served);
        GameObject& ads = GameObject::Create("RemoteValues");
        // The object stays inactive until the document has been read, so the component starts with
        // these settings.
        ads.SetActive(false);
        RemoteValues& remote = ads.AddComponent<RemoteValues>();
        ASSERT_TRUE(remote.ReadDocument(R"({"DelayAds_Work":{"DelayTimer":true,"AdsDelay_Timer":30},
            "Initial_GearUpTimerWork":{"InitialTimer":false},
            "Other_Varibles":{"FireBase_AB_Test":true}})"));
        ads.SetActive(true);
        GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
        services.Settle();
        ASSERT_TRUE(remote.ShowAdNow) << "the spacing timer started";
        // Begins a new spacing, from which the frames below are counted.
        remote.ResetDelayAdTimer();
        // A spacing of 0 ends on the next frame.
        const int frames = std::max(1, static_cast<int>(std::lround((c.spacing - 0.2f) * 60)));
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60);
        EXPECT_EQ(remote.ShowAdNow, c.spacing == 0) << "the spacing ended early";
        // Another 18 frames are 0.3 seconds, which moves the clock from 0.2 seconds before the end
        // to 0.1 after it.
        for (int i = 0; i < 18; ++i)
            engine.Step(1.0f / 60);
        EXPECT_TRUE(remote.ShowAdNow);
    }
}

// Early events are dropped, not queued: neither of the first two turns up once the handler is
// ready.
TEST(FirebaseHandlerTest, EventsBeforeTheDependencyCheckAreDropped) {
    Engine engine;
    test::AnalyticsJournal services(Settings(FirebaseFetchOutcome::Success));
    FirebaseHandler& handler =
        GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
    engine.Step(1.0f / 60); // asks for the check
    handler.Log_MyFireBase_Event("Too_Early");
    services.firebase->RunPending(); // the check completes, off the main thread's frame
    // The check has completed, but no frame has run since, so the handler has not yet acted on the
    // result.
    handler.Log_MyFireBase_Event("Still_Early");
    services.Settle();
    handler.Log_MyFireBase_Event("In_Time");
    std::vector<std::string> logged;
    for (const JournalEntry& e : services.Take("firebase"))
        if (e.operation == "log_event") logged.push_back(e.name);
    EXPECT_EQ(logged, std::vector<std::string>{"In_Time"});
}

// With no values served, even a fetch set to succeed stays pending, and adTimer keeps its 0.
TEST(FirebaseHandlerTest, AFetchBeforeTheServerHasValuesWaitsForThem) {
    Engine engine;
    test::AnalyticsJournal services(Settings(FirebaseFetchOutcome::Success), std::nullopt);
    GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();
    services.Settle();
    EXPECT_EQ(services.firebase->LastFetchStatus(), FirebaseLastFetchStatus::Pending);
    EXPECT_EQ(FirebaseHandler::adTimer, 0.0f);
    // The configuration source completes its fetch later.
    services.firebase->ServeValues(Served());
    // Carries the now completed fetch on through activation and the reads.
    services.Settle();
    EXPECT_EQ(services.firebase->LastFetchStatus(), FirebaseLastFetchStatus::Success);
    EXPECT_EQ(FirebaseHandler::adTimer, 12.5f);
    EXPECT_TRUE(FirebaseHandler::variationB);
}

// The fetch is set to succeed, so the dependency status alone stops the sequence. Not even the
// default instance is asked for, and the logged event leaves no row.
TEST(FirebaseHandlerTest, AFailedDependencyCheckLeavesFirebaseOffForTheRun) {
    Started run(
        Settings(FirebaseFetchOutcome::Success, FirebaseDependencyStatus::UnavailableMissing));
    run.handler->Log_MyFireBase_Event("Lost");
    EXPECT_FALSE(run.handler->Initialized());
    EXPECT_EQ(Operations(run.services.Take("firebase")),
              std::vector<std::string>{"check_dependencies UnavailableMissing"});
}

// Both '0' and 'Y' deny, so the handler looks for '1' and not for a particular refusal. All four
// consent types change together.
TEST(FirebaseHandlerTest, ConsentIsGrantedOnlyForTheCharacterOne) {
    Started run(Settings(FirebaseFetchOutcome::Failure));
    // Drops the rows of the start, so each consent call is compared alone.
    run.services.Take();
    const char* kDenied = R"({"AnalyticsStorage":"Denied","AdStorage":"Denied",)"
                          R"("AdUserData":"Denied","AdPersonalization":"Denied"})";
    const char* kGranted = R"({"AnalyticsStorage":"Granted","AdStorage":"Granted",)"
                           R"("AdUserData":"Granted","AdPersonalization":"Granted"})";
    const std::pair<char, const char*> kCases[] = {{'0', kDenied}, {'Y', kDenied}, {'1', kGranted}};
    for (const auto& [character, consent] : kCases) {
        run.handler->SendFirebaseConsentDetail(character);
        EXPECT_EQ(test::Rows(run.services.Take()),
                  std::vector<std::string>{std::string("firebase:set_consent||") + consent})
            << character;
        EXPECT_EQ(run.handler->ConsentStatus(), character == '1' ? FirebaseConsentStatus::Granted
                                                                 : FirebaseConsentStatus::Denied);
    }
}

// Creating a second handler must not redirect Instance; the comparison is by address.
TEST(FirebaseHandlerTest, TheFirstHandlerStaysTheSharedOne) {
    Engine engine;
    FirebaseHandler& first = GameObject::Create("A").AddComponent<FirebaseHandler>();
    GameObject::Create("B").AddComponent<FirebaseHandler>();
    EXPECT_EQ(FirebaseHandler::Instance.Get(), &first);
}

} // namespace
} // namespace ka
