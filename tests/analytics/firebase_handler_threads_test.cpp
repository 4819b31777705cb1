// Firebase completing its steps on a worker of the simulation core, as the
// real client completes off the main thread: the handler's continuations must all run on the main
// thread.

#include "analytics/firebase_handler.h"

#include "ads/orchestration/thread_dispatcher.h"
#include "services/ad_sim_network.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_firebase.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace ka {
namespace {

/// Passes every call to the desktop client and notes the thread it came on.
class ThreadWatch final : public FirebaseSdk {
public:
    explicit ThreadWatch(std::shared_ptr<FirebaseSdk> inner) : m_inner(std::move(inner)) {}

    std::set<std::thread::id> Callers() const {
        std::lock_guard lock(m_mutex);
        return m_callers;
    }

    void CheckAndFixDependenciesAsync(DependencyCallback done) override {
        Note();
        m_inner->CheckAndFixDependenciesAsync(std::move(done));
    }
    FirebaseApp DefaultInstance() override {
        Note();
        return m_inner->DefaultInstance();
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        Note();
        m_inner->SetAnalyticsCollectionEnabled(enabled);
    }
    void LogEvent(std::string_view name) override {
        Note();
        m_inner->LogEvent(name);
    }
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> p) override {
        Note();
        m_inner->LogEvent(name, p);
    }
    void SetConsent(const FirebaseConsentMap& consent) override {
        Note();
        m_inner->SetConsent(consent);
    }
    void SetDefaultsAsync(const std::map<std::string, FirebaseRemoteConfigValue>& d,
                          Completion done) override {
        Note();
        m_inner->SetDefaultsAsync(d, std::move(done));
    }
    void FetchAsync(std::chrono::seconds expiry, Completion done) override {
        Note();
        m_inner->FetchAsync(expiry, std::move(done));
    }
    FirebaseLastFetchStatus LastFetchStatus() const override {
        Note();
        return m_inner->LastFetchStatus();
    }
    void ActivateAsync(Completion done) override {
        Note();
        m_inner->ActivateAsync(std::move(done));
    }
    bool GetBoolean(std::string_view key) const override {
        Note();
        return m_inner->GetBoolean(key);
    }
    double GetDouble(std::string_view key) const override {
        Note();
        return m_inner->GetDouble(key);
    }
    FirebaseValueSource GetValueSource(std::string_view key) const override {
        Note();
        return m_inner->GetValueSource(key);
    }

private:
    // Const because the status and value getters are const too, which is why the mutex and the set
    // are mutable. The set keeps each thread once, however many calls it makes.
    void Note() const {
        std::lock_guard lock(m_mutex);
        m_callers.insert(std::this_thread::get_id());
    }
    std::shared_ptr<FirebaseSdk> m_inner;
    mutable std::mutex m_mutex;
    mutable std::set<std::thread::id> m_callers;
};

TEST(FirebaseHandlerThreadsTest, ContinuationsFromTheClientsWorkerRunOnTheMainThread) {
    test::TempDir dir;
    std::string error;
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    ASSERT_TRUE(journal) << error;
    Engine engine;
    ThreadDispatcher::Initialize();
    // The run's simulation core raises the client's completions on its worker.
    AdSimSystem& sim = engine.AddSystem(std::make_unique<AdSimSystem>());
    auto client = std::make_shared<JournalFirebase>(journal, FirebaseSettings{}, sim.Core());
    // Served from another thread while the handler runs, as the configuration
    // source's completion may be.
    std::thread server([client] { client->ServeValues({{"variationB", true}, {"adTimer", 3.0}}); });
    auto watch = std::make_shared<ThreadWatch>(client);
    ScopedService<FirebaseSdk> installed(watch);
    FirebaseHandler& handler =
        GameObject::Create("FirebaseHandler").AddComponent<FirebaseHandler>();

    // Frames go on while the worker completes each step; the deadline only
    // bounds a broken run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FirebaseHandler::adTimer != 3.0f && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0f / 60);
        handler.Log_MyFireBase_Event("Each_Frame");
        std::this_thread::yield();
    }
    server.join();
    EXPECT_TRUE(handler.Initialized());
    EXPECT_TRUE(FirebaseHandler::variationB);
    EXPECT_EQ(FirebaseHandler::adTimer, 3.0f);
    EXPECT_EQ(watch->Callers(), std::set<std::thread::id>{std::this_thread::get_id()});
}

} // namespace
} // namespace ka
