#pragma once
// The advertising layer's run-wide objects and the desktop's stand-ins for
// its outside services. The first scene of a run makes them (the splash,
// or the gameplay scene when the splash is skipped); they survive every
// load after, since the gameplay scene reloads for each level.

#include "platform/reflect.h"
#include "services/desktop/simulated_connection.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ka {

class DeploymentSettings;

/// The "RemoteConfig" section of the settings.
struct RemoteConfigSettings {
    float connectTimeoutSeconds = 3;
    float readTimeoutSeconds = 3;
    int32_t maxBytes = 1 << 20;
    /// Real seconds a whole fetch (redirects included) may take.
    float fetchDeadlineSeconds = 10;
    void VisitFields(FieldVisitor& v) {
        Field(v, "connectTimeoutSeconds", connectTimeoutSeconds);
        Field(v, "readTimeoutSeconds", readTimeoutSeconds);
        Field(v, "maxBytes", maxBytes);
        Field(v, "fetchDeadlineSeconds", fetchDeadlineSeconds);
    }
};

/// The "Connectivity" section of the settings.
struct ConnectivitySettings {
    /// No probe unless the settings name one: a lookup of a public host is
    /// traffic off the machine that nobody asked for. The shipped settings
    /// name one.
    std::string probeUrl;
    int32_t expectedStatus = 204;
    std::string expectedBody;
    float intervalSeconds = 30;
    float timeoutSeconds = 2;
    void VisitFields(FieldVisitor& v) {
        Field(v, "probeUrl", probeUrl);
        Field(v, "expectedStatus", expectedStatus);
        Field(v, "expectedBody", expectedBody);
        Field(v, "intervalSeconds", intervalSeconds);
        Field(v, "timeoutSeconds", timeoutSeconds);
    }
};

/// The document the app carries, from assets/ads/remote_values_default.json
/// ("{}" when it cannot be read, with an error logged).
std::string BuiltInRemoteDocument();

/// How a run's desktop ad services are made beyond the settings.
struct DesktopAdServicesRun {
    /// The engine's clock steps (headless, a screenshot): a URL fetch of
    /// the configuration holds it, as a phone's splash waits for it.
    bool steppedClock = false;
    /// How the log names a configuration file; its path when empty.
    std::string configName;
    /// A run nobody plays probes no host: it gets this simulated connection
    /// on the run's simulation core instead of the prober.
    std::optional<SimulatedConnectionSettings> simulatedConnection;
};

/// Puts the desktop's remote configuration service (from `configSource`,
/// a URL or a file, else the built-in document; cached in `dataDirectory`)
/// and connectivity checker into the current engine's registry. Their
/// results reach the main thread through the dispatcher.
void InstallDesktopAdServices(const DeploymentSettings& settings, const std::string& configSource,
                              const std::filesystem::path& dataDirectory,
                              const DesktopAdServicesRun& run = {});

class ConnectivityChecker;
/// After every finished check of `checker`, the internet gate evaluates.
void HookCheckerToGate(ConnectivityChecker& checker);

/// Makes the orchestrator, both network controllers, the RAM and internet
/// gates with the no-internet panel, and (with debug logs) the RAM display,
/// all surviving loads, unless the run has them already.
void EnsureAdLayer();

} // namespace ka
