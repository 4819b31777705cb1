#pragma once
// How game and ad moments are encoded for AppMetrica: a list of strings
// becomes nested JSON (each string the key of an object holding the rest,
// the last one the innermost value) reported under a fixed event name.
// Main thread.

#include <string>
#include <string_view>
#include <vector>

namespace ka {

class AppMatricaEvents {
public:
    /// The value names are the AppMetrica event names.
    enum class AnalyticsType { Extra = 0, GameEvents = 1 };
    /// The value names are the JSON keys of "Ads_Placements".
    enum class AdFormat {
        Admob_Banner = 0,
        Max_Banner = 1,
        Admob_SquareBanner = 2,
        Max_MREC = 3,
        Admob_Interstitial = 4,
        Max_Interstitial = 5,
        Admob_Rewarded = 6,
        Max_Rewarded = 7,
        AppOpen = 8,
    };

    /// Reports "GameEvents" with the nested JSON of `data` (nothing for an
    /// empty list), then sends the AppMetrica buffer in every case.
    static void Log_Design_Event(const std::vector<std::string>& data);
    static void Log_Progression_Event(const std::vector<std::string>& data);
    /// Reports an event named after `type` with the nested JSON of `data`;
    /// nothing for an empty list; the buffer is not sent.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
    /// Reports "Ads_Placements" with {"<AdType's name>":"<EventName>"}, then
    /// sends the buffer.
    static void Log_AppMatrica_Ad_Event(AdFormat AdType, std::string_view EventName);

    /// The nested JSON of `data`: Design, Game_Start gives
    /// {"Design":"Game_Start"}; one string X gives "X"; an empty list "".
    static std::string GetJsonFromParams(const std::vector<std::string>& data);
    static bool IsNullOrEmpty(const std::vector<std::string>* value) {
        return !value || value->empty();
    }

    static const char* Name(AnalyticsType type);
    static const char* Name(AdFormat format);
};

} // namespace ka
