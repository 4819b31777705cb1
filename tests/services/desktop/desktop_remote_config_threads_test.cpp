// The desktop's remote configuration service against servers on
// 127.0.0.1: a good answer, no answer, garbage, too much, broken networks
// and hosts, and the cache that stands in (or is itself damaged); and the
// orchestrator started over it.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_remote_config.h"
#include "support/faulty_http_server.h"
#include "support/fresh_prefs.h"
#include "support/local_http_server.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ka {
namespace {

using Origin = ConfigResponse::Origin;

// Each test has its own engine, data directory and server, so no cache carries over from one test
// to another. Drain runs in the destructor's body, while these members still exist.
class RemoteConfigSource : public ::testing::Test {
protected:
    Engine engine;
    test::TempDir data;
    test::LocalHttpServer server;

    RemoteConfigSource() { ThreadDispatcher::Initialize(); }
    ~RemoteConfigSource() override { ThreadDispatcher::Drain(); }

    // Times are short so that failing sources fail fast: 1 s to connect, 0.5 s for a read and 1.5
    // s for the deadline. All services built from these options share one cache directory, which
    // is how a later fetch in a test can fall back on an earlier one. The built-in document's
    // level of 5 marks results that came from it.
    DesktopRemoteConfigOptions Options(std::string source) {
        DesktopRemoteConfigOptions o;
        o.source = std::move(source);
        o.builtInDocument = R"({"RateUs_Panel":{"ShowAfterLevel":5}})";
        o.cacheDirectory = data.Path();
        o.connectTimeoutSeconds = 1;
        o.readTimeoutSeconds = 0.5f;
        o.deadlineSeconds = 1.5f;
        return o;
    }
    // Completions go through the dispatcher's queue, so a fetch made with this service needs
    // frames to be stepped before its task is done.
    std::unique_ptr<DesktopRemoteConfig> Service(DesktopRemoteConfigOptions o) {
        return std::make_unique<DesktopRemoteConfig>(std::move(o), ThreadDispatcher::Enqueue);
    }
    /// Frames until the task is done (the worker is real; this bounds a
    /// hang, it measures nothing).
    void Await(const ServiceTask& task) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves this helper only. The caller goes on, so Fetch still removes its
        // handler after a timeout.
        ASSERT_TRUE(task.IsDone());
    }
    /// The fetch's outcome as the handler heard it.
    struct Heard {
        // Origin::Default is also the starting value, so origin means something only when calls is
        // not zero; a failed fetch leaves both as they are here.
        int calls = 0;
        Origin origin = Origin::Default;
    };
    Heard Fetch(DesktopRemoteConfig& service, ServiceTask* out = nullptr) {
        Heard heard;
        // Added before the fetch starts, so that the completion cannot be missed. It refers to a
        // local variable, which is why it is removed again before this method returns.
        const int id = service.AddFetchCompleted([&](const ConfigResponse& r) {
            ++heard.calls;
            heard.origin = r.origin;
        });
        ServiceTask task = service.FetchConfigs({}, {});
        Await(task);
        service.RemoveFetchCompleted(id);
        if (out) *out = task;
        return heard;
    }
    void WriteCache(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before a following fetch reads it.
        std::ofstream(data / DesktopRemoteConfig::kCacheFileName) << text;
    }
    std::string CacheText() { return test::ReadText(data / DesktopRemoteConfig::kCacheFileName); }
};

TEST_F(RemoteConfigSource, ALocalServerAnswersAndItsConfigurationIsCached) {
    // The document as a JSON string, as the studio's service holds it.
    server.Set(200, R"({"RemoteJsonValues":"{\"RateUs_Panel\":{\"ShowAfterLevel\":7}}","x":3})");
    auto service = Service(Options(server.Url()));
    ServiceTask task;
    const Heard heard = Fetch(*service, &task);
    EXPECT_FALSE(task.Failed()) << task.Error();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.origin, Origin::Remote);
    // A document that arrives as a string is handed out as the very text it held, so it can be
    // compared character by character. For the object form further down, both sides are parsed, as
    // spacing and key order are not part of the check.
    EXPECT_EQ(service->AppConfiguration().GetJson("RemoteJsonValues", "{}"),
              R"({"RateUs_Panel":{"ShowAfterLevel":7}})");
    // Keys beside the document are kept too and come back as JSON text, while a key that is absent
    // gives the caller's fallback.
    EXPECT_EQ(service->AppConfiguration().GetJson("x", "{}"), "3");
    EXPECT_EQ(service->AppConfiguration().GetJson("absent", "{}"), "{}");
    EXPECT_TRUE(std::filesystem::exists(data / DesktopRemoteConfig::kCacheFileName));

    // An object there is taken as the document too.
    server.Set(200, R"({"RemoteJsonValues":{"RateUs_Panel":{"ShowAfterLevel":9}}})");
    Fetch(*service);
    EXPECT_EQ(nlohmann::json::parse(service->AppConfiguration().GetJson("RemoteJsonValues", "{}")),
              nlohmann::json::parse(R"({"RateUs_Panel":{"ShowAfterLevel":9}})"));
}

TEST_F(RemoteConfigSource, NoAnswerGarbageTooMuchOrAnErrorFallBackToTheCacheOrFail) {
    // One bad answer. The fields with defaults may be left out of a case: the limit is then 1 MiB,
    // and an empty text is found in every error, so such a case checks only that the fetch failed.
    struct Bad {
        const char* what;
        int status;
        std::string body;
        bool silent;
        std::size_t maxBytes = 1 << 20;
        const char* says = ""; ///< part of the error
    };
    // The oversized body is valid JSON of 4,023 bytes against a limit of 1,000, so its size is the
    // reason for the refusal and not its form.
    const Bad cases[] = {
        {"never answers", 200, "{}", true},
        {"garbage", 200, "<html>sign in to the hotel wifi</html>", false},
        {"not an object", 200, "[1,2]", false},
        {"server error", 500, "{}", false, 1 << 20, "the server answered 500"},
        // Once reported as "answered 0": the status came from a handler
        // that an answer without a body never calls.
        {"no content", 204, "", false, 1 << 20, "the server answered 204 (no content)"},
        {"a document that is not JSON", 200, R"({"RemoteJsonValues":"not json at all"})", false},
        {"too large", 200, "{\"RemoteJsonValues\":\"" + std::string(4000, ' ') + "\"}", false,
         1000},
    };
    for (const Bad& c : cases) {
        // The round before left a good cache behind. Without removing it, the first fetch would be
        // answered from there instead of failing.
        std::filesystem::remove(data / DesktopRemoteConfig::kCacheFileName);
        server.Set(c.status, c.body, c.silent);
        DesktopRemoteConfigOptions o = Options(server.Url());
        o.maxBytes = c.maxBytes;
        auto service = Service(o);
        ServiceTask task;
        // With nothing cached the bad answer makes the task fail, and the completion handler is
        // not called at all.
        const Heard none = Fetch(*service, &task);
        EXPECT_TRUE(task.Failed()) << c.what;
        EXPECT_NE(task.Error().find(c.says), std::string::npos) << c.what << ": " << task.Error();
        EXPECT_EQ(none.calls, 0) << c.what;

        const std::string good = R"({"RemoteJsonValues":"{\"cached\":true}"})";
        WriteCache(good);
        // The same service asks the same bad server again. With a cache in place the fetch counts
        // as a success, and its origin tells the caller that the values are not fresh.
        const Heard cached = Fetch(*service, &task);
        EXPECT_FALSE(task.Failed()) << c.what << ": " << task.Error();
        EXPECT_EQ(cached.origin, Origin::Cached) << c.what;
        EXPECT_EQ(service->AppConfiguration().GetJson("RemoteJsonValues", "{}"),
                  R"({"cached":true})");
        EXPECT_EQ(CacheText(), good) << c.what << ": the cache is kept as it was";
        server.Set(200, "{}", false); // let a silent handler go
    }
}

TEST_F(RemoteConfigSource, AFileOrTheBuiltInDocument) {
    // Where each configuration came from, in a line a person reads.
    std::vector<std::string> said;
    // The prefix keeps just the lines that name a configuration's origin, so other messages of the
    // domain do not disturb the exact comparison at the end.
    const int listener =
        Log::AddListener([&said](LogLevel, std::string_view domain, std::string_view line) {
            if (domain == "remote-config" && line.starts_with("configuration "))
                said.emplace_back(line);
        });
    // This fetch has to come first: its success writes the cache that the missing file falls back
    // on next.
    std::ofstream(data / "config.json") << R"({"RemoteJsonValues":"{}"})";
    auto fromFile = Service(Options((data / "config.json").string()));
    EXPECT_EQ(Fetch(*fromFile).origin, Origin::Remote);

    auto missing = Service(Options((data / "missing.json").string()));
    ServiceTask task;
    Fetch(*missing, &task);
    EXPECT_FALSE(task.Failed()) << "the first file's fetch was cached";

    auto builtIn = Service(Options(""));
    // The cache of the first fetch is still on disk, yet this service reports the built-in origin
    // and gives the built-in document, so the cache does not take its place.
    EXPECT_EQ(Fetch(*builtIn).origin, Origin::Default);
    EXPECT_EQ(builtIn->AppConfiguration().GetJson("RemoteJsonValues", "{}"),
              R"({"RateUs_Panel":{"ShowAfterLevel":5}})");
    // The listener writes to a local vector and must be gone before that vector is.
    Log::RemoveListener(listener);
    const std::vector<std::string> expected = {
        "configuration fetched from " + (data / "config.json").string(),
        "configuration cached from an earlier fetch (" +
            (data / DesktopRemoteConfig::kCacheFileName).string() + ")",
        "configuration built into the app"};
    EXPECT_EQ(said, expected);
}

/// The orchestrator as the first scene makes it, over the desktop service.
class OrchestratorOverHttp : public RemoteConfigSource {
protected:
    test::FreshPrefs prefs;
    RemoteValues* remote = nullptr;
    DeviceRamCheck* ram = nullptr;
    // The log switch is global, so logging is turned on again here for whatever runs after this
    // test.
    ~OrchestratorOverHttp() override { Log::SetEnabled(true); }

    // Builds the orchestrator with its service already registered. The object stays inactive while
    // its components are added, given the built-in document and linked to each other, and is
    // activated last, so that it does not start half wired. The built-in document set by Options
    // is replaced with the app's own, whose RAM threshold is 200.
    void Create(DesktopRemoteConfigOptions o) {
        o.builtInDocument = BuiltInRemoteDocument();
        Services().Set<RemoteConfigService>(Service(std::move(o)));
        GameObject& go = GameObject::Create("RemoteValues");
        go.SetActive(false);
        ram = &go.AddComponent<DeviceRamCheck>();
        remote = &go.AddComponent<RemoteValues>();
        remote->ReadDocument(BuiltInRemoteDocument());
        remote->AdmobManager = &go.AddComponent<GoogleAdMobController>();
        remote->MAXManager = &go.AddComponent<MaxMediationController>();
        go.SetActive(true);
    }
    // A new DeviceRamCheck has a threshold of 0, so any other value means a document has been
    // applied. This works because the documents these tests expect to win set 200 or 333; one that
    // set 0 would wait out the 20 s.
    void AwaitApplied() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ram->No_Ads_Threshold == 0 && std::chrono::steady_clock::now() < giveUp) {
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_NE(ram->No_Ads_Threshold, 0) << "nothing was applied";
    }
};

TEST_F(OrchestratorOverHttp, ASilentServerHoldsNothingUpAndTheBuiltInDocumentServes) {
    server.Set(200, "{}", true);
    Create(Options(server.Url()));
    // These frames are stepped without sleeping, so they are expected to pass well within the 0.5
    // s of real time after which the read gives up.
    for (int i = 0; i < 30; ++i)
        engine.Step(1.0f / 60); // the frames go on while the fetch waits
    EXPECT_EQ(ram->No_Ads_Threshold, 0) << "not applied yet";
    EXPECT_EQ(&remote->GetGameObject().GetScene(), &SceneManager::PersistentScene());
    AwaitApplied();
    EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 200) << "the built-in document";
    EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 5);
    // Lets the handler that is still holding back its answer go before the fixture's server is
    // destroyed.
    server.Set(200, "{}", false);
}

TEST_F(OrchestratorOverHttp, AGarbageDocumentLeavesTheRecordsAsTheyWere) {
    // The outer object is valid JSON, but the document inside its string breaks off after the
    // colon, so the fault shows only when that inner text is parsed.
    server.Set(200, R"({"RemoteJsonValues":"{\"RateUs_Panel\":{\"ShowAfterLevel\":"})");
    Create(Options(server.Url()));
    AwaitApplied();
    // There is no cache in this test's fresh directory, so the 5 is the built-in document's value,
    // still in place after the refused one.
    EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 5);
    EXPECT_TRUE(remote->LoadRemoteValues.Banner.GamePlay_Banner.AdStatus);
}

TEST_F(OrchestratorOverHttp, ACachedStartAppliesWhatTheLastRunFetched) {
    // 333 and 4 both differ from the built-in 200 and 5, so the checks below cannot pass on the
    // built-in document by mistake.
    WriteCache(
        R"({"RemoteJsonValues":"{\"Other_Varibles\":{\"Available_RAM_Threshold\":333},\"RateUs_Panel\":{\"ShowAfterLevel\":4}}"})");
    server.Set(503, "busy");
    Create(Options(server.Url()));
    AwaitApplied();
    EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 333);
    EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 4);
    EXPECT_TRUE(remote->CashedConfig().HasKey("RemoteJsonValues"));
}

/// A broken network or host in place of the source.
struct SourceFault {
    const char* what;
    std::optional<test::Fault> fault; ///< none: nothing listens at all
};
// The table serves two tests: one runs the service alone against each fault, the other the
// orchestrator on top of it.
const SourceFault kSourceFaults[] = {
    {"the source is down", std::nullopt},
    {"hangs after the headers", test::Fault::HangAfterHeaders},
    {"drops the connection mid-body", test::Fault::DropMidBody},
    {"redirects to itself", test::Fault::RedirectLoop},
    {"sends 50 MB", test::Fault::Endless},
    // Each byte comes within the read timeout; only the whole has an end.
    {"trickles a byte at a time", test::Fault::Trickle},
};

// The server is created in the caller's optional, because the address works only while the server
// lives. For the case without a fault the optional stays empty and the address is one where
// nothing answers.
std::string FaultUrl(const SourceFault& c, std::optional<test::FaultyHttpServer>& server) {
    if (!c.fault) return test::FaultyHttpServer::DownUrl();
    server.emplace(*c.fault);
    return server->Url();
}

TEST_F(RemoteConfigSource, ABrokenNetworkOrHostFallsBackToTheCacheWithinTheTimeouts) {
    for (const SourceFault& c : kSourceFaults) {
        // Declared before the service and so destroyed after it: the faulty server is still there
        // while the service shuts down.
        std::optional<test::FaultyHttpServer> faulty;
        auto service = Service(Options(FaultUrl(c, faulty)));
        // Clears the cache written in the round before, so that this first fetch has nothing to
        // fall back on and must fail.
        std::filesystem::remove(data / DesktopRemoteConfig::kCacheFileName);
        ServiceTask task;
        EXPECT_EQ(Fetch(*service, &task).calls, 0) << c.what;
        EXPECT_TRUE(task.Failed()) << c.what;

        // The second fetch meets the same fault as the first. The cache is the one difference
        // between them, so it alone turns the failure into a success.
        WriteCache(R"({"RemoteJsonValues":"{\"cached\":true}"})");
        const Heard cached = Fetch(*service, &task);
        EXPECT_FALSE(task.Failed()) << c.what << ": " << task.Error();
        EXPECT_EQ(cached.origin, Origin::Cached) << c.what;
        EXPECT_EQ(service->AppConfiguration().GetJson("RemoteJsonValues", "{}"),
                  R"({"cached":true})")
            << c.what;
    }
}

TEST_F(OrchestratorOverHttp, ABrokenSourceLeavesTheRecordsAsTheLastGoodDocumentDid) {
    for (const SourceFault& c : kSourceFaults) {
        std::optional<test::FaultyHttpServer> faulty;
        // Written before the orchestrator is created, so the cache is there when its fetch fails.
        // Its 333 and 4 can be told apart from the built-in 200 and 5.
        WriteCache(
            R"({"RemoteJsonValues":"{\"Other_Varibles\":{\"Available_RAM_Threshold\":333},\"RateUs_Panel\":{\"ShowAfterLevel\":4}}"})");
        Create(Options(FaultUrl(c, faulty)));
        AwaitApplied();
        EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 333) << c.what;
        EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 4) << c.what;
        // The next round creates another RemoteValues object. The frame stepped after this call
        // lets the destruction go through first, so the two do not exist side by side.
        Destroy(remote->GetGameObject());
        engine.Step(1.0f / 60);
    }
}

TEST_F(OrchestratorOverHttp, ADamagedCacheWithTheSourceDownLeavesTheBuiltInDocument) {
    const std::string good =
        R"({"RemoteJsonValues":"{\"Other_Varibles\":{\"Available_RAM_Threshold\":333}}"})";
    // Four kinds of damage: a file cut in half, raw bytes, an empty file, and a valid outer object
    // whose inner document breaks off. The raw bytes are given with their length, since the
    // leading zero byte would otherwise end the string at once.
    const std::string damaged[] = {good.substr(0, good.size() / 2), std::string("\0\xff\x01{", 4),
                                   "", R"({"RemoteJsonValues":"{\"Other_Varibles\":{"})"};
    for (const std::string& cache : damaged) {
        WriteCache(cache);
        // Nothing answers at this address, so each start has to turn to the damaged cache and,
        // when that is refused, keep the built-in document.
        Create(Options(test::FaultyHttpServer::DownUrl()));
        AwaitApplied();
        EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 200)
            << "the built-in document, cache " << cache.size();
        EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 5);
        Destroy(remote->GetGameObject());
        engine.Step(1.0f / 60);
    }
}

TEST_F(OrchestratorOverHttp, ADocumentThatIsNotJsonLeavesTheLastGoodRecords) {
    server.Set(200, R"({"RemoteJsonValues":"not json at all"})");
    Create(Options(server.Url()));
    // The refused document sets nothing. The threshold that ends this wait is the built-in 200,
    // applied once the fetch has failed.
    AwaitApplied();
    EXPECT_EQ(remote->LoadRemoteValues.RateUs_Panel.ShowAfterLevel, 5);
    EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 200);
    EXPECT_FALSE(std::filesystem::exists(data / DesktopRemoteConfig::kCacheFileName))
        << "refused, so not cached";
    Destroy(remote->GetGameObject());
    engine.Step(1.0f / 60);

    // With a last good document cached, that one stands, and stays for the
    // next start.
    const std::string good =
        R"({"RemoteJsonValues":"{\"Other_Varibles\":{\"Available_RAM_Threshold\":333}}"})";
    // The server still gives the same bad document, so the difference from the first half of the
    // test is the cache alone. Comparing its text at the end shows that the refused answer did not
    // overwrite it.
    WriteCache(good);
    Create(Options(server.Url()));
    AwaitApplied();
    EXPECT_FLOAT_EQ(ram->No_Ads_Threshold, 333);
    EXPECT_EQ(CacheText(), good);
}

// Redirects are followed a few times, never from https down to plain http,
// and the log says where the document finally came from.
TEST(RemoteConfigRedirects, WhereARedirectLeads) {
    struct Case {
        const char* from;
        const char* location;
        const char* next; // nullptr: not followed
    };
    // A location may be a full address or relative to the one that sent it. Two leading slashes
    // keep only the scheme, one keeps the scheme, host and port 8443, and a bare name replaces the
    // last part of the path, so /c/config with other.json gives /c/other.json. Going from http up
    // to https is followed, but going down is not.
    const Case cases[] = {
        {"http://a.test/c/config", "http://b.test/x", "http://b.test/x"},
        {"https://a.test/c/config", "https://b.test/x", "https://b.test/x"},
        {"http://a.test/c/config", "https://b.test/x", "https://b.test/x"},
        {"https://a.test/c/config", "http://b.test/x", nullptr},
        {"https://a.test/c/config", "//b.test/x", "https://b.test/x"},
        {"https://a.test:8443/c/config", "/d/y", "https://a.test:8443/d/y"},
        {"https://a.test/c/config", "other.json", "https://a.test/c/other.json"},
        {"https://a.test/c/config", "ftp://b.test/x", nullptr},
        {"https://a.test/c/config", "", nullptr},
    };
    for (const Case& c : cases) {
        std::string next, error;
        // The result lands in next when the redirect is followed; when it is refused, error must
        // say why.
        const bool followed = DesktopRemoteConfig::FollowRedirect(c.from, c.location, next, error);
        EXPECT_EQ(followed, c.next != nullptr) << c.from << " -> " << c.location << ": " << error;
        if (c.next) {
            EXPECT_EQ(next, c.next) << c.from << " -> " << c.location;
        } else {
            EXPECT_FALSE(error.empty()) << c.location;
        }
    }
}

TEST_F(RemoteConfigSource, ARedirectedFetchSaysWhereTheDocumentCameFrom) {
    // Declared before the service, so the redirect's target is still running when the service is
    // destroyed.
    test::LocalHttpServer elsewhere;
    elsewhere.Set(200, R"({"RemoteJsonValues":{"RateUs_Panel":{"ShowAfterLevel":8}}})");
    server.Redirect(302, elsewhere.Url("/moved"));
    std::vector<std::string> said;
    // Takes every line of the domain without looking at its wording, so the count below also shows
    // that a redirected fetch logs one line and not one for each hop.
    const int id = Log::AddListener([&](LogLevel, std::string_view domain, std::string_view m) {
        if (domain == "remote-config") said.emplace_back(m);
    });
    auto service = Service(Options(server.Url()));
    ServiceTask task;
    EXPECT_EQ(Fetch(*service, &task).origin, Origin::Remote) << task.Error();
    Log::RemoveListener(id);
    EXPECT_EQ(nlohmann::json::parse(service->AppConfiguration().GetJson("RemoteJsonValues", "{}")),
              nlohmann::json::parse(R"({"RateUs_Panel":{"ShowAfterLevel":8}})"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("fetched from " + elsewhere.Url("/moved") + " (redirected from " +
                           server.Url() + ")"),
              std::string::npos)
        << said[0];
    // The first server was asked once: the document came from the second address, without a
    // repeated request to the first.
    EXPECT_EQ(server.requests, 1);
}

} // namespace
} // namespace ka

namespace ka {
namespace {

TEST_F(RemoteConfigSource, AFileIsReadWhereTheRunStartsAndASteppedRunWaitsForAUrlFetch) {
    // What reaches the main thread, kept until the test runs it.
    std::vector<std::function<void()>> posted;
    std::mutex mutex;
    // Stands in for the dispatcher. The service may call it from its worker, hence the lock. It
    // refers to the vector and the mutex, both declared ahead of the services that use it, so they
    // outlive them.
    auto post = [&](std::function<void()> fn) {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(fn));
    };
    // Takes the queued functions out under the lock but runs them after releasing it, so one that
    // posts again does not lock the mutex twice; what it posts waits for the next call. The
    // returned count tells how many completions had arrived.
    auto runPosted = [&] {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(posted);
        }
        for (auto& fn : now)
            fn();
        return now.size();
    };

    // A file gives what it held when the service was made, at once: the
    // same frame in every run, whatever the disk's speed.
    const auto file = data / "config.json";
    std::ofstream(file) << R"({"RemoteJsonValues":{"RateUs_Panel":{"ShowAfterLevel":3}}})";
    // Made between the two writes, so it can tell when the file is read: level 3 was there at
    // construction and level 8 before the fetch. The 3 checked below shows that the fetch does not
    // read the file again.
    DesktopRemoteConfig fromFile(Options(file.string()), post);
    std::ofstream(file) << R"({"RemoteJsonValues":{"RateUs_Panel":{"ShowAfterLevel":8}}})";
    ServiceTask task = fromFile.FetchConfigs({}, {});
    EXPECT_EQ(runPosted(), 1u) << "posted before the fetch returned";
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(nlohmann::json::parse(fromFile.AppConfiguration().GetJson("RemoteJsonValues", "{}")),
              nlohmann::json::parse(R"({"RateUs_Panel":{"ShowAfterLevel":3}})"));

    // A URL, in a stepped run: the fetch holds the caller until it answers,
    // so its answer is posted before the clock moves on.
    server.Set(200, R"({"RemoteJsonValues":{"RateUs_Panel":{"ShowAfterLevel":6}}})");
    DesktopRemoteConfigOptions stepped = Options(server.Url());
    // The 5 s wait is longer than the 1.5 s deadline of the fetch, so the fetch ends, well or
    // badly, before the wait does.
    stepped.fetchWaitSeconds = 5;
    DesktopRemoteConfig fromUrl(stepped, post);
    task = fromUrl.FetchConfigs({}, {});
    EXPECT_EQ(runPosted(), 1u) << "the stepped run did not wait for the fetch";
    EXPECT_FALSE(task.Failed()) << task.Error();
    EXPECT_EQ(nlohmann::json::parse(fromUrl.AppConfiguration().GetJson("RemoteJsonValues", "{}")),
              nlohmann::json::parse(R"({"RateUs_Panel":{"ShowAfterLevel":6}})"));

    // One that never answers holds it for the wait only, not up to its
    // timeouts (which would have posted its failure by now).
    server.Set(200, "{}", /*silent=*/true);
    // The wait of 0.2 s is over long before the 1.5 s deadline or the 3 s read timeout, so
    // FetchConfigs returns with nothing posted and the task still open.
    stepped.fetchWaitSeconds = 0.2f;
    stepped.readTimeoutSeconds = 3;
    DesktopRemoteConfig silent(stepped, post);
    task = silent.FetchConfigs({}, {});
    EXPECT_EQ(runPosted(), 0u);
    EXPECT_FALSE(task.IsDone());
    // Its answer (here the failure at the read timeout) still comes, later.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        // The completion is only queued by the service. Without running the queue here the task
        // would never be done, and the loop would go on until its 20 s limit.
        runPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(task.IsDone());
}

} // namespace
} // namespace ka
