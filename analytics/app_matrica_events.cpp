/*
 * Turns lists of strings and ad moments into AppMetrica events. The SDK service is looked up anew
 * on each report, and the event is dropped when the service is absent. Design and progression
 * events share one helper, so they reach AppMetrica under the same event name and differ just in
 * the strings the caller supplies. Ad events build their one-pair JSON directly instead of going
 * through the list encoder.
 */
#include "analytics/app_matrica_events.h"

#include "analytics/event_text.h"
#include "platform/appmetrica.h"
#include "platform/services.h"

namespace ka {
namespace {

void ReportGameEvents(const std::vector<std::string>& data) {
    AppMetricaSdk* metrica = Service<AppMetricaSdk>();
    if (!metrica) return;
    if (!AppMatricaEvents::IsNullOrEmpty(&data))
        metrica->ReportEvent(AppMatricaEvents::Name(AppMatricaEvents::AnalyticsType::GameEvents),
                             AppMatricaEvents::GetJsonFromParams(data));
    // Outside the test above, so an empty list still pushes out events buffered earlier, such as
    // those from ReportCustomEvent.
    metrica->SendEventsBuffer();
}

} // namespace

const char* AppMatricaEvents::Name(AnalyticsType type) {
    return type == AnalyticsType::Extra ? "Extra" : "GameEvents";
}

const char* AppMatricaEvents::Name(AdFormat format) {
    switch (format) {
    case AdFormat::Admob_Banner:
        return "Admob_Banner";
    case AdFormat::Max_Banner:
        return "Max_Banner";
    case AdFormat::Admob_SquareBanner:
        return "Admob_SquareBanner";
    case AdFormat::Max_MREC:
        return "Max_MREC";
    case AdFormat::Admob_Interstitial:
        return "Admob_Interstitial";
    case AdFormat::Max_Interstitial:
        return "Max_Interstitial";
    case AdFormat::Admob_Rewarded:
        return "Admob_Rewarded";
    case AdFormat::Max_Rewarded:
        return "Max_Rewarded";
    case AdFormat::AppOpen:
        return "AppOpen";
    }
    // Reached just by a value outside the enumeration. With no default label, a compiler can warn
    // when a new format lacks its case.
    return "";
}

std::string AppMatricaEvents::GetJsonFromParams(const std::vector<std::string>& data) {
    // One buffer per encoding (not one shared by all), so that encodings on
    // different threads cannot interleave.
    std::string text;
    // Needed before the code below: back() on an empty vector is undefined, and size() - 1 would
    // wrap to a huge brace count.
    if (data.empty()) return text;
    // Opens one object per string except the last. A, B, C gives {"A":{"B": here, then "C" is
    // added as the value and 3 - 1 = 2 braces close it: {"A":{"B":"C"}}.
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        text += '{';
        text += JsonString(data[i]);
        text += ':';
    }
    text += JsonString(data.back());
    text.append(data.size() - 1, '}');
    return text;
}

void AppMatricaEvents::Log_Design_Event(const std::vector<std::string>& data) {
    ReportGameEvents(data);
}

void AppMatricaEvents::Log_Progression_Event(const std::vector<std::string>& data) {
    ReportGameEvents(data);
}

void AppMatricaEvents::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
    AppMetricaSdk* metrica = Service<AppMetricaSdk>();
    if (!metrica || IsNullOrEmpty(&data)) return;
    metrica->ReportEvent(Name(type), GetJsonFromParams(data));
}

void AppMatricaEvents::Log_AppMatrica_Ad_Event(AdFormat AdType, std::string_view EventName) {
    AppMetricaSdk* metrica = Service<AppMetricaSdk>();
    if (!metrica) return;
    // Both parts pass through JsonString, so a quote in EventName cannot break the object.
    // Max_MREC with "Shown" gives {"Max_MREC":"Shown"}.
    metrica->ReportEvent("Ads_Placements",
                         "{" + JsonString(Name(AdType)) + ":" + JsonString(EventName) + "}");
    metrica->SendEventsBuffer();
}

} // namespace ka
