#include "scenes/analytics_wiring.h"

#include "analytics/firebase_handler.h"
#include "analytics/ga_events.h"
#include "analytics/level_time_calculation.h"
#include "platform/engine.h"
#include "services/journal_adjust.h"
#include "services/journal_appmetrica.h"
#include "services/journal_clock.h"
#include "services/journal_firebase.h"
#include "services/journal_gameanalytics.h"

#include <nlohmann/json.hpp>

namespace ka {

std::optional<std::map<std::string, FirebaseRemoteConfigValue>>
FirebaseValuesFrom(const AppConfig& configuration) {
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
    if (!journal) return nullptr;
    Engine::Current().AddSystem(std::make_unique<JournalClock>(journal));
    auto metrica = std::make_shared<JournalAppMetrica>(journal, settings.appMetricaBuffer);
    metrica->Activate(settings.appMetrica);
    Services().Set<AppMetricaSdk>(metrica);
    Services().Set<GameAnalyticsSdk>(
        std::make_shared<JournalGameAnalytics>(journal, settings.gameAnalytics));
    // Asked on the main thread, when the Firebase handler fetches.
    auto values = []() -> std::optional<std::map<std::string, FirebaseRemoteConfigValue>> {
        RemoteConfigService* source = Service<RemoteConfigService>();
        if (!source) return std::nullopt;
        return FirebaseValuesFrom(source->AppConfiguration());
    };
    Services().Set<FirebaseSdk>(
        std::make_shared<JournalFirebase>(journal, settings.firebase, std::move(values)));
    Services().Set<AdjustSdk>(std::make_shared<JournalAdjust>(journal));
    return journal;
}

void EnsureAnalyticsObjects() {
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
