/*
 * Registers analytics services that write to one shared event journal, and creates the scene
 * objects that use analytics. InstallAnalyticsServices opens the journal first, then adds the
 * systems and services that share it. It also feeds the Firebase service from the remote
 * configuration, through FirebaseValuesFrom, once at installation and again after each completed
 * fetch. For that feed the configuration service must already be in the registry.
 */
#include "scenes/analytics_wiring.h"

#include "analytics/firebase_handler.h"
#include "analytics/ga_events.h"
#include "analytics/level_time_calculation.h"
#include "platform/engine.h"
#include "scenes/studio_decision_journal.h"
#include "services/journal_adjust.h"
#include "services/journal_appmetrica.h"
#include "services/journal_clock.h"
#include "services/journal_firebase.h"
#include "services/journal_gameanalytics.h"

#include <nlohmann/json.hpp>

namespace ka {

std::optional<FirebaseRemoteValues> FirebaseValuesFrom(const AppConfig& configuration) {
    // No configuration at all gives nullopt, and the caller then serves nothing. A configuration
    // without a usable "firebase" object gives an empty map, which is served.
    if (configuration.Values().empty()) return std::nullopt;
    std::map<std::string, FirebaseRemoteConfigValue> out;
    const nlohmann::json firebase =
        nlohmann::json::parse(configuration.GetJson("firebase", "{}"), nullptr, false);
    if (!firebase.is_object()) return out;
    for (const auto& [key, value] : firebase.items()) {
        if (value.is_boolean())
            out[key] = value.get<bool>();
        else if (value.is_number_integer())
            out[key] = value.get<int64_t>();
        else if (value.is_number())
            out[key] = value.get<double>();
        else if (value.is_string())
            out[key] = value.get<std::string>();
    }
    return out;
}

std::shared_ptr<EventJournal> InstallAnalyticsServices(const std::filesystem::path& dataDir,
                                                       const AnalyticsSettings& settings,
                                                       std::string& error) {
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dataDir, error);
    // Returns before anything is registered, so a failed open leaves the engine and the registry
    // as they were.
    if (!journal) return nullptr;
    Engine::Current().AddSystem(std::make_unique<JournalClock>(journal));
    Engine::Current().AddSystem(std::make_unique<StudioDecisionJournal>(journal));
    auto metrica = std::make_shared<JournalAppMetrica>(journal, settings.appMetricaBuffer);
    metrica->Activate(settings.appMetrica);
    Services().Set<AppMetricaSdk>(metrica);
    Services().Set<GameAnalyticsSdk>(
        std::make_shared<JournalGameAnalytics>(journal, settings.gameAnalytics));
    auto firebase = std::make_shared<JournalFirebase>(journal, settings.firebase);
    Services().Set<FirebaseSdk>(firebase);
    // Firebase's server holds what the run's configuration source fetched:
    // each completed fetch serves its "firebase" object.
    if (RemoteConfigService* source = Service<RemoteConfigService>()) {
        // Holds the client weakly, so the callback stored in the configuration service doesn't
        // keep it alive; once the client is gone, a fetch serves nothing.
        auto serve = [weak = std::weak_ptr<JournalFirebase>(firebase)](const AppConfig& config) {
            std::shared_ptr<JournalFirebase> client = weak.lock();
            if (!client) return;
            if (auto values = FirebaseValuesFrom(config)) client->ServeValues(std::move(*values));
        };
        // Serves what the source holds already, so the client need not wait for the next fetch.
        serve(source->AppConfiguration());
        source->AddFetchCompleted([serve](const ConfigResponse&) {
            // Asks the registry again instead of keeping the source pointer, which might no longer
            // be valid when a fetch completes.
            if (RemoteConfigService* current = Service<RemoteConfigService>())
                serve(current->AppConfiguration());
        });
    }
    Services().Set<AdjustSdk>(std::make_shared<JournalAdjust>(journal));
    return journal;
}

void EnsureAnalyticsObjects() {
    // Each object is checked by itself, so a later call makes only what the run doesn't have yet.
    if (!FirebaseHandler::Instance) {
        GameObject& go = GameObject::Create("FirebaseHandler");
        go.AddComponent<FirebaseHandler>();
        DontDestroyOnLoad(go);
    }
    if (!LevelTimeCalculation::Instance) {
        GameObject& go = GameObject::Create("LevelTimeCalculation");
        go.AddComponent<LevelTimeCalculation>();
        // Shares the object with the GameAnalytics starter, once per run.
        go.AddComponent<GAEvents>();
        DontDestroyOnLoad(go);
    }
}

} // namespace ka
