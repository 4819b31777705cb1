#pragma once
// The remote ad configuration document on its way in: fetched from the
// remote configuration service, read over the tree in overwrite mode, then
// applied: the ad unit ids to both network controllers, the format and
// fail-over switches, the timers, the loading panel, the RAM gate, and
// both networks started. The orchestrator (RemoteValues) builds on it, so
// every name reads the same through it. Main thread only.

#include "ads/orchestration/ad_spacing_timers.h"
#include "ads/orchestration/remote_values_load.h"
#include "platform/remote_config.h"

#include <functional>
#include <string_view>

namespace ka {

class RemoteDocument : public AdSpacingTimers {
public:
    /// The document tree; filled from the built-in document when created.
    RemoteValuesLoad LoadRemoteValues;

    /// The configuration of the last completed fetch.
    const AppConfig& CashedConfig() const { return m_cashedConfig; }
    /// Optional listener: each completed fetch's configuration, before the
    /// document is read.
    std::function<void(const AppConfig&)> OnRemoteConfigUpdated;

    /// Applies a completed fetch: the document, the switches, the ids, both
    /// networks.
    void ApplyRemoteConfig(const ConfigResponse& response);
    ServiceTask FetchConfigsAsync();
    /// Starts a new fetch without waiting for it.
    void GetConfigAgain();
    void GetServerPlacementInfoResponse();
    void AssignAdIds();
    /// Reads `text` (the document) into LoadRemoteValues in overwrite mode;
    /// invalid JSON changes nothing and is logged. True when it was read.
    bool ReadDocument(std::string_view text);

    const RemoteValuesLoad& Document() const override { return LoadRemoteValues; }

protected:
    /// Where no fetch has been applied, applies the tree as it stands (the
    /// built-in document) as a fetch would.
    void ApplyBuiltInIfNothingApplied();
    /// Both network controllers start with what has been applied.
    void StartNetworks();

    AppConfig m_cashedConfig;

    RemoteDocument() = default;
    ~RemoteDocument() = default;
    RemoteDocument(const RemoteDocument&) = default;
    RemoteDocument& operator=(const RemoteDocument&) = default;
};

} // namespace ka
