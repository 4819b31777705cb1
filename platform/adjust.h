#pragma once
// Adjust (attribution) as the game uses it: ad-revenue records and
// third-party sharing choices. The app token is the implementation's own
// setting.
//
// Every call may be made from any thread; the client has no callbacks.

#include <optional>
#include <string>
#include <vector>

namespace ka {

/// One ad-revenue record; unset fields are not sent.
struct AdjustAdRevenue {
    /// Where the revenue comes from ("admob_sdk", "applovin_max_sdk").
    std::string source;
    /// In `currency` units, not micros.
    double revenue = 0;
    std::string currency;
    std::optional<std::string> adRevenueNetwork;
    std::optional<std::string> adRevenueUnit;
    std::optional<std::string> adRevenuePlacement;
};

/// One granular option of a partner ("google_dma", "eea", "1").
struct AdjustGranularOption {
    std::string partnerName;
    std::string key;
    std::string value;
};

/// Third-party sharing choices; the enabled state stays unset unless given.
struct AdjustThirdPartySharing {
    std::optional<bool> isEnabled;
    std::vector<AdjustGranularOption> granularOptions;

    void AddGranularOption(std::string partnerName, std::string key, std::string value) {
        granularOptions.push_back({std::move(partnerName), std::move(key), std::move(value)});
    }
};

/// The Adjust client.
class AdjustSdk {
public:
    virtual ~AdjustSdk() = default;
    /// Tracks the record at once.
    virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
    /// Tracks the sharing choices at once.
    virtual void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) = 0;
};

} // namespace ka
