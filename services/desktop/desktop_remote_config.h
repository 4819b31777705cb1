#pragma once
// The remote configuration service of the desktop. The app configuration
// comes from a URL (HTTP, or HTTPS, with connect and read timeouts and a
// size limit), from a file, or, with neither given, from the app's built-in
// document. The last configuration fetched from a source is kept in the data
// directory and stands in when the source cannot give one; a fetch fails
// only when there is neither.
//
// A file or the built-in document is read where the run starts, when the
// service is made, so that its answer reaches the game at the same frame in
// every run. A URL fetch runs on a worker thread; its result reaches the main
// thread through the poster given at construction. In a stepped run
// (headless, a screenshot) game time runs far faster than the fetch, so
// there the clock waits for it, at most its timeouts and as long as a
// phone's splash would still be showing; a window run never waits.

#include "platform/remote_config.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ka {

struct DesktopRemoteConfigOptions {
    /// "http://..." or "https://..." for a server, anything else a file
    /// path; empty for the built-in document.
    std::string source;
    /// The document the app carries (the text under "RemoteJsonValues").
    std::string builtInDocument = "{}";
    /// Where the cache file is kept; empty keeps none.
    std::filesystem::path cacheDirectory;
    float connectTimeoutSeconds = 3;
    float readTimeoutSeconds = 3;
    /// Larger answers (or files) are refused.
    std::size_t maxBytes = 1 << 20;
    /// A whole fetch, redirects and a server that trickles included, ends
    /// within this many real seconds.
    float deadlineSeconds = 10;
    /// Real seconds a URL fetch holds the caller (a stepped run's clock),
    /// at most its own timeouts; 0 never holds it.
    float fetchWaitSeconds = 0;
    /// How the log and the fetch's response name a file source; its path
    /// when empty.
    std::string sourceName;
};

class DesktopRemoteConfig final : public RemoteConfigService {
public:
    /// Hands a closure to the main thread (the main-thread dispatcher).
    using Post = std::function<void(std::function<void()>)>;
    static constexpr const char* kCacheFileName = "remote_config_cache.json";
    /// The key of the app configuration that holds the ad document.
    static constexpr const char* kDocumentKey = "RemoteJsonValues";

    /// A fetch still in flight when the service goes ends on its own, within
    /// its timeouts, and its result is dropped.
    DesktopRemoteConfig(DesktopRemoteConfigOptions options, Post post);

    ServicesState State() const override { return m_state; }
    ServiceTask InitializeServices() override;
    bool IsSignedIn() const override { return m_signedIn; }
    ServiceTask SignInAnonymously() override;
    int AddFetchCompleted(FetchCompleted handler) override;
    void RemoveFetchCompleted(int id) override;
    ServiceTask FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;
    const AppConfig& AppConfiguration() const override { return m_core->config; }

    /// Parses an app configuration object, whose document sits under
    /// kDocumentKey as an object or the text of one, or a bare document (an
    /// object without that key), which becomes the configuration's document.
    /// False (with `error`) for anything else or nested too deep.
    static bool ParseAppConfig(std::string_view text, AppConfig& out, std::string& error);
    /// A configuration file read and parsed as a fetch reads one: a regular
    /// file of at most `maxBytes`, then ParseAppConfig.
    static bool ReadAppConfigFile(const std::filesystem::path& file, std::size_t maxBytes,
                                  AppConfig& out, std::string& error);
    /// Whether a source names a server rather than a file.
    static bool IsUrl(std::string_view source);
    /// Redirects followed before a fetch gives up.
    static constexpr int kMaxRedirects = 5;
    /// Where a redirect from `from` to its Location header `location` leads
    /// (absolute, scheme-relative or a path); false with `error` for one
    /// that is not followed: from https to plain http, or to another scheme.
    static bool FollowRedirect(const std::string& from, const std::string& location,
                               std::string& next, std::string& error);

    /// What one fetch got, worked out on the worker thread.
    struct Outcome {
        std::string error; ///< empty on success
        /// Why the source gave nothing usable (the cache may have stood
        /// in); logged on the main thread.
        std::string warning;
        AppConfig config;
        ConfigResponse response;
    };
    /// The whole fetch, synchronously (the worker's body).
    static Outcome Fetch(const DesktopRemoteConfigOptions& options);

private:
    struct Core {
        AppConfig config;
        std::vector<std::pair<int, FetchCompleted>> handlers;
        int nextId = 1;
    };
    void Finish(ServiceTask task, Outcome outcome);

    DesktopRemoteConfigOptions m_options;
    Post m_post;
    /// What a file or the built-in document gave when the service was made.
    std::optional<Outcome> m_readAtStart;
    std::shared_ptr<Core> m_core = std::make_shared<Core>();
    ServicesState m_state = ServicesState::Uninitialized;
    bool m_signedIn = false;
};

} // namespace ka
