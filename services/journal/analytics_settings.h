#pragma once
// The deployment settings of the analytics and attribution services: their
// keys and project settings (never compiled in, never logged or journalled)
// and the desktop stand-ins' behaviour. The "analytics" section of the
// deployment settings file.

#include "platform/appmetrica.h"
#include "services/journal/journal_appmetrica.h"
#include "services/journal/journal_firebase.h"
#include "services/journal/journal_gameanalytics.h"

#include <string>

namespace ka {

struct AnalyticsSettings {
    AppMetricaConfig appMetrica;
    AppMetricaSettings appMetricaBuffer;
    GameAnalyticsSettings gameAnalytics;
    FirebaseSettings firebase;
};

/// Reads the "analytics" section (its JSON object text) into `out`, keeping
/// the defaults of absent fields. False with `error` naming `source` (the
/// file) and the field when a value has the wrong type or an unknown name.
bool ParseAnalyticsSettings(std::string_view sectionJson, std::string_view source,
                            AnalyticsSettings& out, std::string& error);

} // namespace ka
