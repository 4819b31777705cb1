#pragma once
// AppMetrica as the game uses it: events by name (with or without a JSON
// parameter text), ad-revenue records, error reports, and the client's
// event buffer. Events wait in the buffer until the client sends it, or
// until SendEventsBuffer asks it to now.
//
// Every call may be made from any thread; the client has no callbacks.

#include <optional>
#include <string>
#include <string_view>

namespace ka {

/// What the client is activated with; the API key comes from settings and
/// never reaches a log line.
struct AppMetricaConfig {
    std::string apiKey;
};

/// AppMetrica's own ad types for revenue records.
enum class AppMetricaAdType { Native, Banner, Rewarded, Interstitial, Mrec, Other };

/// One ad-revenue record; unset fields are not sent.
struct AppMetricaAdRevenue {
    /// In `currency` units, not micros.
    double adRevenue = 0;
    std::string currency;
    std::optional<AppMetricaAdType> adType;
    std::optional<std::string> adNetwork;
    std::optional<std::string> adUnitId;
    std::optional<std::string> adUnitName;
    std::optional<std::string> adPlacementId;
    std::optional<std::string> adPlacementName;
    std::optional<std::string> precision;
    /// A JSON object text.
    std::optional<std::string> payload;
};

/// The AppMetrica client.
class AppMetricaSdk {
public:
    virtual ~AppMetricaSdk() = default;

    /// Starts the client; reports made before are kept until then.
    virtual void Activate(const AppMetricaConfig& config) = 0;
    /// Buffers an event with no parameters.
    virtual void ReportEvent(std::string_view name) = 0;
    /// Buffers an event whose parameters are the JSON text `jsonParameters`.
    virtual void ReportEvent(std::string_view name, std::string_view jsonParameters) = 0;
    /// Buffers an ad-revenue record.
    virtual void ReportAdRevenue(const AppMetricaAdRevenue& revenue) = 0;
    /// Reports an error under `condition` (the place it was caught), with
    /// its message and stack trace.
    virtual void ReportError(std::string_view condition, std::string_view message,
                             std::string_view stackTrace) = 0;
    /// Sends every buffered event now, in the order they were reported.
    virtual void SendEventsBuffer() = 0;
};

} // namespace ka
