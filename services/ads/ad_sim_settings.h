#pragma once
// How a simulated ad network behaves, per ad format: how often a load fills
// or fails and with which codes, how long it takes, what an impression
// pays. The same settings serve every simulated network; each network names
// its own formats and error codes.
//
// Settings are keys "network.format.name" (one format) or "network.name"
// (every format of the network, or a network-wide value such as "seed"),
// read from a JSON file of nested objects ({"admob": {"banner": {"fill":
// 0.8}}}) or given one at a time as KEY=VALUE (`--ads-sim`), later ones
// winning. Times are unscaled seconds of game time; money in micros.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

/// What one ad format of a simulated network does.
struct AdFormatSimSettings {
    /// Chance that a load which did not fail finds an advert (0..1).
    double fill = 1.0;
    /// Seconds from a load request to its callback.
    float latency = 0.4f;
    /// Chance that a load fails with one of `errorCodes` (checked before fill).
    double errorRate = 0.0;
    std::vector<int> errorCodes{2};
    /// Chance that showing a loaded advert fails.
    double showErrorRate = 0.0;
    /// What one impression pays, in micros of `currency`.
    int64_t paidMicros = 1234;
    std::string currency = "USD";
    /// Banners: chance that a request asking for a collapsible banner gets one.
    double collapsibleFill = 1.0;
};

/// One simulated network.
struct AdNetworkSimSettings {
    /// Seeds the network's fill and error draws.
    uint64_t seed = 1;
    /// Callbacks wait for a test to release them instead of their latency.
    bool manual = false;
    /// Worker threads that raise the network's live callbacks (1..64).
    int callbackThreads = 3;
    /// Seconds between a moment on screen (shown, closed) and its event.
    float eventLatency = 0.05f;
    /// Seconds from a full-screen advert appearing to its paid event.
    float paidDelay = 0.5f;
    /// Seconds before a full-screen advert's close button appears.
    float closeDelay = 2.0f;
    /// Seconds a rewarded advert must be watched before its reward.
    float rewardCountdown = 5.0f;
    /// Seconds a collapsible banner stays expanded unless collapsed sooner.
    float expandedSeconds = 6.0f;
    std::map<std::string, AdFormatSimSettings, std::less<>> formats;

    /// The settings of `format` (a known format of this network).
    const AdFormatSimSettings& Format(std::string_view format) const;
};

/// The settings of every simulated network, with their known formats.
class AdSimSettings {
public:
    /// Networks "admob" and "max" with their formats at the defaults.
    AdSimSettings();

    /// Sets one key; false with `error` for an unknown key or a bad value.
    bool Set(std::string_view key, std::string_view value, std::string* error);
    /// "KEY=VALUE".
    bool SetAssignment(std::string_view assignment, std::string* error);
    /// Reads a JSON file of nested objects; false with `error` naming the
    /// file and the key on failure (then nothing of the file is applied).
    bool LoadFile(const std::filesystem::path& file, std::string* error);
    /// The same from JSON text; `name` says where it came from in errors.
    bool LoadJsonText(std::string_view text, std::string_view name, std::string* error);

    const AdNetworkSimSettings& Network(std::string_view name) const;
    AdNetworkSimSettings& Network(std::string_view name);

private:
    std::map<std::string, AdNetworkSimSettings, std::less<>> m_networks;
};

} // namespace ka
