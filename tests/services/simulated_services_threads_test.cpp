// Every simulated outside service on a run's one simulation core: each
// raises its callbacks on a worker thread, never the main one, at engine
// times, and all of them together in one order, the same with one callback
// thread per network or eight.

#include "platform/engine.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_settings.h"
#include "services/ads/admob_sim.h"
#include "services/ads/max_sim.h"
#include "services/consent/simulated_consent.h"
#include "services/desktop/simulated_connection.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_firebase.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ka {
namespace {

/// Who called back, in order, and on which thread. Any thread.
struct Arrivals {
    // Guards both containers below, because callbacks may arrive from several workers at once.
    std::mutex mutex;
    std::vector<std::string> order;
    // An entry appears only when its caller first notes itself, so a missing key means that
    // service never called back.
    std::map<std::string, std::set<std::thread::id>> threads;
    void Note(const std::string& who) {
        std::lock_guard lock(mutex);
        order.push_back(who);
        threads[who].insert(std::this_thread::get_id());
    }
};

/// Plays a few frames of every service asking at once; returns the order.
std::vector<std::string> PlayEveryService(int callbackThreads, Arrivals& arrivals) {
    test::TempDir dir;
    std::string error;
    // EXPECT is used here, not ASSERT, because ASSERT returns without a value and this function
    // has to return the order.
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    EXPECT_TRUE(journal) << error;
    Engine engine;
    AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
    AdSimSettings settings;
    // Only the two advert networks take a thread count here; the consent, Firebase and connection
    // simulations share the core without one.
    for (const char* key : {"admob.callback_threads", "max.callback_threads"})
        EXPECT_TRUE(settings.Set(key, std::to_string(callbackThreads), &error)) << error;
    auto admob =
        std::make_shared<AdMobSim>(settings.Network("admob"), system.Stage(), system.Core());
    auto max = std::make_shared<MaxSim>(settings.Network("max"), MaxMediationSimSettings{}, nullptr,
                                        system.Stage(), system.Core());
    system.Add(admob);
    system.Add(max);
    ConsentSimSettings consentSettings;
    // 0.05 s is three frames at 60 a second, well inside the time played below.
    consentSettings.latencySeconds = 0.05f;
    auto consent = std::make_shared<SimulatedConsentPlatform>(
        consentSettings, std::make_shared<ConsentStore>(), system.Core());
    auto firebase = std::make_shared<JournalFirebase>(journal, FirebaseSettings{}, system.Core());
    // The connection's check runs on a worker; its answer is posted from there.
    std::vector<std::function<void()>> toMain;
    // The queue and its mutex are declared before the connection, whose posting function refers to
    // both, so they are destroyed after this function's hold on it.
    std::mutex toMainMutex;
    auto connection = std::make_shared<SimulatedConnection>(
        SimulatedConnectionSettings{}, system.Core(), [&](std::function<void()> fn) {
            // Noted in the posting function itself, so the recorded thread is the one that posts,
            // not the main thread that later runs the answer.
            arrivals.Note("connection");
            std::lock_guard lock(toMainMutex);
            toMain.push_back(std::move(fn));
        });

    std::vector<std::shared_ptr<admob::BannerView>> banners;
    for (int i = 0; i < 4; ++i) {
        banners.push_back(
            admob->CreateBannerView("u", admob::AdSize::Banner(), admob::AdPosition::Bottom));
        admob::BannerViewEvents e;
        // The number is captured by value so that each banner reports its own; arrivals belongs to
        // the caller and outlives every object made here.
        e.OnBannerAdLoaded = [&arrivals, i] { arrivals.Note("admob " + std::to_string(i)); };
        banners.back()->SetEvents(e);
        // The load comes after the events are set, so a loaded callback has somewhere to go.
        banners.back()->LoadAd({});
    }
    MaxAdEvents maxEvents;
    maxEvents.onAdLoaded = [&arrivals](const std::string& unit, const MaxAdInfo&) {
        arrivals.Note("max " + unit);
    };
    max->Subscribe(MaxAdFormat::Interstitial, maxEvents);
    for (int i = 0; i < 4; ++i)
        max->LoadInterstitial(std::to_string(i));
    consent->Update({}, [&arrivals](std::optional<FormError>) { arrivals.Note("consent"); });
    firebase->CheckAndFixDependenciesAsync(
        [&arrivals](FirebaseDependencyStatus) { arrivals.Note("firebase"); });
    connection->StartConnectionCheck(true, true);

    // 180 frames of 1/60 s make three seconds of engine time for all the answers to arrive.
    for (int f = 0; f < 180; ++f) {
        engine.Step(1.0f / 60);
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(toMainMutex);
            // The queue is emptied under the lock but run outside it: a function that posts again
            // would otherwise lock a mutex its own thread holds. Anything posted meanwhile waits
            // for the next frame.
            now.swap(toMain);
        }
        for (auto& fn : now)
            fn();
    }
    EXPECT_EQ(connection->Status(), ConnectivityStatus::Connected);
    // The returned copy is made before this lock is released.
    std::lock_guard lock(arrivals.mutex);
    return arrivals.order;
}

// One callback thread gives the reference order, then eight threads must repeat it exactly, with
// the same callers the same number of times.
TEST(SimulatedServicesThreadsTest, EveryServiceCallsBackOffTheMainThreadInOneOrder) {
    Arrivals one;
    const std::vector<std::string> order = PlayEveryService(1, one);
    for (const char* who :
         {"admob 0", "admob 3", "max 0", "max 3", "consent", "firebase", "connection"}) {
        // Presence is asserted first, since the indexing below would create an empty set for a
        // missing caller and pass without proof.
        ASSERT_EQ(one.threads.count(who), 1u) << who << " never called back";
        EXPECT_EQ(one.threads[who].count(std::this_thread::get_id()), 0u)
            << who << " called back on the main thread";
    }
    // Thread scheduling differs from run to run, so one matching order could be luck.
    for (int run = 0; run < 3; ++run) {
        Arrivals eight;
        EXPECT_EQ(PlayEveryService(8, eight), order) << "run " << run << " with eight threads";
        for (const auto& [who, threads] : eight.threads)
            EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << who;
    }
}

} // namespace
} // namespace ka
