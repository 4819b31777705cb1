#pragma once
// The deployment settings of the analytics and attribution services: their
// keys and project settings (never compiled in, never logged or journalled)
// and the desktop stand-ins' behaviour. Read from the "analytics" object of
// a settings file.

#include "platform/appmetrica.h"
#include "services/journal_appmetrica.h"
#include "services/journal_firebase.h"
#include "services/journal_gameanalytics.h"

#include <filesystem>
#include <string>

namespace ka {

struct AnalyticsSettings {
    AppMetricaConfig appMetrica;
    AppMetricaSettings appMetricaBuffer;
    GameAnalyticsSettings gameAnalytics;
    FirebaseSettings firebase;
};

/// Reads the "analytics" object of the settings file `file` into `out`,
/// keeping the defaults of absent fields. A missing file or object leaves
/// all defaults. False with `error` naming the file and field when a value
/// has the wrong type or an unknown name.
bool LoadAnalyticsSettings(const std::filesystem::path& file, AnalyticsSettings& out,
                           std::string& error);
/// The same from the settings text itself; `source` names it in errors.
bool ParseAnalyticsSettings(std::string_view text, std::string_view source, AnalyticsSettings& out,
                            std::string& error);

} // namespace ka
