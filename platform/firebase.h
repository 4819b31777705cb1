#pragma once
// Firebase as the game uses it: the client's dependency check, Analytics
// (collection switch, plain and parameterised events, consent) and Remote
// Config (defaults, fetch, the record of the last fetch, activation, typed
// reads). The project settings (project id, app id, API key) belong to the
// implementation's own settings, never to the game.
//
// Calls may be made from any thread. Completion callbacks may run on any
// thread: on a worker of the client, or on the calling thread before the
// call returns. A caller that changes game state from one hands it to the
// main-thread dispatcher first.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ka {

/// What the dependency check found; anything but Available leaves the
/// client unusable for the run.
enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The default app: a handle the client hands out once its dependencies are
/// available. It names the app only; it carries no settings.
struct FirebaseApp {
    std::string name;
    bool IsValid() const { return !name.empty(); }
};

/// The consent purposes Analytics knows, in the order they are handed over.
enum class FirebaseConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class FirebaseConsentStatus { Granted, Denied };
using FirebaseConsentMap = std::map<FirebaseConsentType, FirebaseConsentStatus>;

/// One named event parameter: a text, a whole number or a double.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

/// The outcome of the last fetch as the client records it; Pending while a
/// fetch is under way or was deferred.
enum class FirebaseLastFetchStatus { Success, Failure, Pending };

/// Where an active Remote Config value comes from. Static is the client's
/// "no value": the key is neither fetched nor a default, and reads as
/// false or 0, which a fetched 0 does too.
enum class FirebaseValueSource { Static, Default, Remote };

/// A Remote Config default value.
using FirebaseRemoteConfigValue = std::variant<bool, int64_t, double, std::string>;

/// The Firebase client.
class FirebaseSdk {
public:
    virtual ~FirebaseSdk() = default;

    /// Any thread, once completed.
    using DependencyCallback = std::function<void(FirebaseDependencyStatus)>;
    /// Any thread; `succeeded` is false when the step faulted.
    using Completion = std::function<void(bool succeeded)>;

    /// Checks (and where it can, fixes) what the client needs, then calls
    /// `done` with the status.
    virtual void CheckAndFixDependenciesAsync(DependencyCallback done) = 0;
    /// The default app; invalid before the dependencies are available.
    virtual FirebaseApp DefaultInstance() = 0;

    /// Switches Analytics collection on or off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Logs an event with no parameters.
    virtual void LogEvent(std::string_view name) = 0;
    /// Logs an event with its parameters, in the order given.
    virtual void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) = 0;
    /// Hands the consent of every purpose in `consent` to Analytics.
    virtual void SetConsent(const FirebaseConsentMap& consent) = 0;

    /// Replaces the Remote Config defaults.
    virtual void SetDefaultsAsync(const std::map<std::string, FirebaseRemoteConfigValue>& defaults,
                                  Completion done) = 0;
    /// Fetches values from the server; cached values younger than
    /// `cacheExpiration` are used instead. The outcome is recorded in
    /// LastFetchStatus, which may differ from `succeeded`.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, Completion done) = 0;
    /// The record of the last fetch.
    virtual FirebaseLastFetchStatus LastFetchStatus() const = 0;
    /// Makes the fetched values the ones read; `succeeded` is false when
    /// nothing new was activated.
    virtual void ActivateAsync(Completion done) = 0;
    /// The active value of `key` as a boolean; false when the key is absent.
    virtual bool GetBoolean(std::string_view key) const = 0;
    /// The active value of `key` as a double; 0 when the key is absent.
    virtual double GetDouble(std::string_view key) const = 0;
    /// Where the active value of `key` comes from.
    virtual FirebaseValueSource GetValueSource(std::string_view key) const = 0;
};

} // namespace ka
