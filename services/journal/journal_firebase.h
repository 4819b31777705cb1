#pragma once
// Firebase on a desktop: every call becomes a journal row under the service
// "firebase"; the project settings are only said to be set or missing.
// Each logged event carries Analytics' verdict on it (firebase_rules.h).
//
// The dependency check reports the status of its settings (Available unless
// told otherwise). Remote Config serves what ServeValues last handed it (the
// run's configuration source does, at each fetch it completes); a fetch asked
// for before there is anything to serve waits for it, its record Pending, as
// one waiting for an unreachable server does. The fetch can be set to
// succeed, fail, or end with the client's record still Pending. Completions
// run on a worker thread of the run's simulation core, at the end of the
// frame that asked, as the real client's continuations run off the main
// thread; in manual mode they wait until the test runs them with
// RunPending, on a thread it picks.

#include "platform/firebase.h"
#include "services/sim_core_seat.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class EventJournal;
class SimCallbacks;

enum class FirebaseFetchOutcome { Success, Failure, Pending };

struct FirebaseSettings {
    std::string projectId;
    std::string appId;
    std::string apiKey;
    FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
    FirebaseFetchOutcome fetchOutcome = FirebaseFetchOutcome::Success;
    /// Completions wait for RunPending instead of the core's workers.
    bool manual = false;
};

/// Remote Config values as the server holds them: key to boolean, number or
/// text.
using FirebaseRemoteValues = std::map<std::string, FirebaseRemoteConfigValue>;

class JournalFirebase final : public FirebaseSdk {
public:
    /// `core` is the run's simulation core; without one the client has a
    /// core of its own (manual as its settings say), which the caller drives.
    JournalFirebase(std::shared_ptr<EventJournal> journal, FirebaseSettings settings,
                    std::shared_ptr<SimCallbacks> core = nullptr);
    /// Completions not yet run are dropped.

    void CheckAndFixDependenciesAsync(DependencyCallback done) override;
    FirebaseApp DefaultInstance() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override;
    void SetConsent(const FirebaseConsentMap& consent) override;
    void SetDefaultsAsync(const std::map<std::string, FirebaseRemoteConfigValue>& defaults,
                          Completion done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, Completion done) override;
    FirebaseLastFetchStatus LastFetchStatus() const override;
    void ActivateAsync(Completion done) override;
    bool GetBoolean(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    FirebaseValueSource GetValueSource(std::string_view key) const override;

    /// What the server holds from now on; a fetch that waits for values
    /// completes with these. Any thread.
    void ServeValues(FirebaseRemoteValues values);

    /// Manual mode: runs every completion queued so far, and those they
    /// queue, on this thread; returns how many ran.
    int RunPending();
    SimCallbacks& Callbacks() { return m_seat.Core(); }

private:
    void Post(std::string what, std::function<void()> completion);
    void FinishFetch(FirebaseRemoteValues served, Completion done);

    std::shared_ptr<EventJournal> m_journal;
    FirebaseSettings m_settings;

    mutable std::mutex m_mutex;
    bool m_available = false;
    FirebaseLastFetchStatus m_lastFetch = FirebaseLastFetchStatus::Pending;
    std::map<std::string, FirebaseRemoteConfigValue, std::less<>> m_defaults;
    std::optional<std::map<std::string, FirebaseRemoteConfigValue, std::less<>>> m_fetched;
    std::map<std::string, FirebaseRemoteConfigValue, std::less<>> m_active;
    std::optional<FirebaseRemoteValues> m_served;
    std::vector<Completion> m_waitingFetches;

    uint64_t m_strand = 0;
    // Last: the completions capture this client, and none runs after it.
    SimCoreSeat m_seat;
};

const char* ToString(FirebaseDependencyStatus status);
const char* ToString(FirebaseLastFetchStatus status);
const char* ToString(FirebaseConsentType type);
const char* ToString(FirebaseConsentStatus status);

} // namespace ka
