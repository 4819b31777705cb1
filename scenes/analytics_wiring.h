#pragma once
// Start-up wiring of the analytics and attribution services: the journal in
// the data directory, the journal-backed GameAnalytics, AppMetrica,
// Firebase and Adjust in the current engine's registry, and the run-wide
// analytics objects of the scenes.

#include "platform/remote_config.h"
#include "services/journal/analytics_settings.h"
#include "services/journal/event_journal.h"
#include "services/journal/journal_firebase.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ka {

/// Opens the journal in `dataDir`, installs the four services on it in the
/// current engine (AppMetrica activated with its key), has the frame loop
/// stamp rows with the game time, and has Firebase serve what the engine's
/// configuration service (when there is one) fetches. nullptr with `error` set when the
/// journal cannot be opened.
std::shared_ptr<EventJournal> InstallAnalyticsServices(const std::filesystem::path& dataDir,
                                                       const AnalyticsSettings& settings,
                                                       std::string& error);

/// What the desktop Firebase serves from the configuration source: the
/// entries of its "firebase" object ("variationB", "adTimer"); none when
/// the object is absent, nullopt before the source has completed a fetch.
std::optional<FirebaseRemoteValues> FirebaseValuesFrom(const AppConfig& configuration);

/// The handlers every scene expects once per run: FirebaseHandler, GAEvents
/// and LevelTimeCalculation, on objects that survive scene loads.
void EnsureAnalyticsObjects();

} // namespace ka
