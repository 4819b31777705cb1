#pragma once
// The remote configuration service of the engine's vendor, as the ad
// orchestrator uses it: the service layer's start, anonymous sign-in, a
// fetch with user and app attribute records, the fetch-completed event, and
// the app configuration of the last completed fetch. Everything is asked on
// the main thread; completions and the event arrive on the main thread.

#include "platform/routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ka {

/// An operation of the service that completes later, on the main thread,
/// with an error text when it failed.
class ServiceTask {
public:
    ServiceTask() : m_error(std::make_shared<std::string>()) {}
    bool IsDone() const { return m_operation.IsDone(); }
    bool Failed() const { return IsDone() && !m_error->empty(); }
    /// Empty unless the operation failed.
    const std::string& Error() const { return *m_error; }
    /// What a routine waits on: `co_await task.Operation();`.
    AsyncOperation Operation() const { return m_operation; }
    /// For the service, on the main thread; an empty error is success. Only
    /// the first call counts.
    void Complete(std::string error = {}) {
        if (IsDone()) return;
        *m_error = std::move(error);
        m_operation.Complete();
    }
    /// A task that is already done.
    static ServiceTask Done(std::string error = {}) {
        ServiceTask t;
        t.Complete(std::move(error));
        return t;
    }

private:
    AsyncOperation m_operation;
    std::shared_ptr<std::string> m_error;
};

/// The app configuration: the top-level keys of the configuration object.
/// A JSON string value is kept as its content, any other value as its
/// compact JSON text.
class AppConfig {
public:
    void Set(std::string key, std::string value) { m_values[std::move(key)] = std::move(value); }
    bool HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    /// The value under `key` (a string's content, or the JSON text of any
    /// other value); `defaultValue` when the key is absent.
    std::string GetJson(std::string_view key, std::string_view defaultValue) const {
        auto it = m_values.find(key);
        return it == m_values.end() ? std::string(defaultValue) : it->second;
    }
    const std::map<std::string, std::string, std::less<>>& Values() const { return m_values; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

/// Attribute records sent with a fetch; the game sends both empty.
struct UserAttributes {};
struct AppAttributes {};

/// What a completed fetch reports; the orchestrator does not inspect it.
struct ConfigResponse {
    enum class Origin {
        Remote, ///< fetched from the source just now
        Cached, ///< the source could not be reached; the last fetched one
        Default ///< no source was given: the app's own document
    };
    Origin origin = Origin::Default;
    /// Where it came from, for people (an address or a file name).
    std::string source;
};

class RemoteConfigService {
public:
    enum class ServicesState { Uninitialized, Initializing, Initialized };
    virtual ~RemoteConfigService() = default;

    /// The service layer's state.
    virtual ServicesState State() const = 0;
    /// Starts the service layer.
    virtual ServiceTask InitializeServices() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual ServiceTask SignInAnonymously() = 0;

    /// Called on the main thread with each completed fetch, after the app
    /// configuration has been replaced. Returns an id for the removal.
    using FetchCompleted = std::function<void(const ConfigResponse&)>;
    virtual int AddFetchCompleted(FetchCompleted handler) = 0;
    virtual void RemoveFetchCompleted(int id) = 0;
    /// Starts a fetch; the task fails only when no configuration at all
    /// could be had (neither the source nor a cached one).
    virtual ServiceTask FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;
    /// The configuration of the last completed fetch; empty before one.
    virtual const AppConfig& AppConfiguration() const = 0;
};

} // namespace ka
